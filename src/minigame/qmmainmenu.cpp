/*
 * Polls the keys each step and draws one centred prompt, with no state shared between the two.
 */
#include "minigame/qmmainmenu.hpp"

#include "frontend/fullscreen_key.hpp"
#include "runtime/audio/mixer.hpp"
#include "game/drawing.hpp"
#include "game/globals.hpp"
#include "game/menu_input.hpp"

namespace zw {

void qmmainmenu::on_step() {
    rt::Engine& e = eng();
    if (key_pressed(e.input, rt::Key::m)) {
        // A run without audio skips this and still restarts.
        if (e.audio) e.audio->stop_all();
        e.restart_game();
    }
    serve_fullscreen_key(e);
}

void qmmainmenu::on_draw() {
    rt::Renderer* r = renderer(eng());
    const rt::Font* f = font(glob().shopfont);
    if (!r || !f) return;
    // This font is put back after the text, but the alignment goes to left and top whatever it was
    // before.
    const rt::Font* before = r->font();
    r->set_font(f);
    r->set_halign(rt::HAlign::center);
    r->set_valign(rt::VAlign::middle);
    r->draw_text(180, 88, "PRESS M TO GO BACK");
    r->set_font(before);
    r->set_halign(rt::HAlign::left);
    r->set_valign(rt::VAlign::top);
}

RT_KIND(qmmainmenu, rt::Instance);

}  // namespace zw
