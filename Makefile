# The front door. Each target installs the Debian packages that it lacks, and leaves the rest to CMake's presets.

SHELL = bash
PACKAGE ?= build/release/samples/sample.gvz
FUZZ_SECONDS ?= 600
JOBS ?= $(shell nproc)
SOURCES = $(shell find src tests bench -name '*.h' -o -name '*.cpp')

.PHONY: build test run check format check-style check-tidy check-asan check-tsan check-fuzz check-bench
.PHONY: bench fuzz fuzz-coverage clean
.NOTPARALLEL:

# $(call build,<preset>[,<targets>[,<options>]])
build = cmake --preset $(1) $(3) --log-level=WARNING && cmake --build --preset $(1) -j $(JOBS) $(if $(2),--target $(2))
# $(call test,<preset>)
test = $(call build,$(1)) && ctest --preset $(1) -j $(JOBS)

build:
	@scripts/install-packages build
	$(call build,release)

test:
	@scripts/install-packages build test
	$(call test,release)

run:
	@scripts/install-packages build
	@($(call build,release,sheethost sample)) >&2
	@build/release/bin/sheethost -- "$(PACKAGE)"

check: check-style check-tidy check-asan check-tsan check-fuzz check-bench

check-style:
	@scripts/install-packages style
	@clang-format-19 --dry-run --Werror $(SOURCES)
	scripts/check-layers

check-tidy:
	@scripts/install-packages build fuzz tidy
	cmake --preset fuzz --log-level=WARNING
	find src -name '*.cpp' | xargs -P $(JOBS) -n 4 clang-tidy-19 -p build/fuzz --quiet 2> >(grep -v 'warnings generated' >&2)

check-asan check-tsan: check-%:
	@scripts/install-packages build test
	$(call test,$*)

check-fuzz:
	@scripts/install-packages build fuzz
	$(call build,fuzz)
	scripts/fuzz replay

bench check-bench:
	@scripts/install-packages build bench
	@($(call build,release,evarn_bench,-DEVARN_BUILD_BENCHMARKS=ON)) >&2
	@build/release/bin/evarn_bench $(if $(filter check-bench,$@),--tiny) $(if $(BENCH),--benchmark_filter='$(BENCH)')

fuzz: check-fuzz
	scripts/fuzz run $(FUZZ_SECONDS) $(FUZZ_TARGETS)

fuzz-coverage:
	@scripts/install-packages build fuzz
	$(call build,fuzz-coverage)
	scripts/fuzz coverage $(FUZZ_TARGETS)

format:
	@scripts/install-packages style
	@clang-format-19 -i $(SOURCES)

clean:
	rm -rf build
