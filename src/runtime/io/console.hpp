#pragma once
// The services of the game console the game was made for: whether it runs on the console, the
// signed-in user's name, the start-up call and the hiding of the console's on-screen pointer.
// A desktop has none of them; the emulated console stands in for one, so that the console-only
// paths (online score boards) can run and be tested on a desktop.
#include <memory>
#include <string>

namespace rt {

class ConsoleServices {
public:
    virtual ~ConsoleServices() = default;
    virtual bool is_console() const = 0;
    // "" when there is no console or no one is signed in.
    virtual std::string user_name() const = 0;
    virtual void init() = 0;
    virtual void hide_pointer() = 0;
};

class DesktopConsole final : public ConsoleServices {
public:
    bool is_console() const override { return false; }
    std::string user_name() const override { return {}; }
    void init() override {}
    void hide_pointer() override {}
};

class EmulatedConsole final : public ConsoleServices {
public:
    explicit EmulatedConsole(std::string user_name) : user_(std::move(user_name)) {}
    bool is_console() const override { return true; }
    std::string user_name() const override { return user_; }
    void init() override { ++init_calls_; }
    void hide_pointer() override { pointer_hidden_ = true; }

    int init_calls() const { return init_calls_; }
    bool pointer_hidden() const { return pointer_hidden_; }

private:
    std::string user_;
    int init_calls_ = 0;
    bool pointer_hidden_ = false;
};

inline std::unique_ptr<ConsoleServices> make_console_services(bool emulate, const std::string& user_name) {
    if (emulate) return std::make_unique<EmulatedConsole>(user_name);
    return std::make_unique<DesktopConsole>();
}

}  // namespace rt
