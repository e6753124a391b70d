BUILD ?= build
TYPE ?= Release
JOBS ?= $(shell nproc)

.PHONY: deps configure build run test bench clean

deps:
	@scripts/install-deps

configure: deps
	@cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=$(TYPE) >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

# Only the game: the tests and benchmarks are built by `make test` and `make bench`.
run: configure
	@cmake --build $(BUILD) -j $(JOBS) --target zwomp
	@$(BUILD)/zwomp

test: build
	@cd $(BUILD) && ctest --output-on-failure -j $(JOBS)
	@echo "the whole test binary as one process:" && $(BUILD)/zwomp_tests --gtest_brief=1

bench: build
	@for b in $(BUILD)/bench_*; do [ -x "$$b" ] && "$$b"; done; true

clean:
	rm -rf $(BUILD)
