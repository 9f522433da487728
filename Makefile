# The two commands of the README: `make play` and `make test`.
BUILD ?= build
JOBS  ?= $(shell nproc 2>/dev/null || echo 2)

.PHONY: play test build deps configure bench check clean

play: build
	./$(BUILD)/app/prankhouse

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

check: build
	./$(BUILD)/app/prankhouse check

bench: build
	for b in $(BUILD)/bench/bench_*; do $$b; done

build: configure
	cmake --build $(BUILD) -j $(JOBS)

configure: deps
	@test -f $(BUILD)/build.ninja || cmake -S . -B $(BUILD) -G Ninja

deps:
	@scripts/install-deps

clean:
	rm -rf $(BUILD)
