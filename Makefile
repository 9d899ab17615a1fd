# SPDX-License-Identifier: GPL-3.0-or-later
# The two commands a new user needs; each installs what is missing first.
.PHONY: run test test-release build deps fuzz format format-check tidy clean

deps:
	@scripts/install-deps.sh

build: deps
	@cmake --preset release >/dev/null
	@cmake --build --preset release

run: build
	@scripts/run.sh build/release/src/velquin

test: deps
	@cmake --preset asan >/dev/null
	@cmake --build --preset asan
	@ctest --preset asan

# The suite again in an optimised build without sanitizers: faults that the sanitizers hide
# (a freed address that is never reused under them) show here.
test-release: deps
	@cmake --preset release-tests >/dev/null
	@cmake --build --preset release-tests
	@ctest --preset release-tests

fuzz: deps
	@cmake --preset fuzz >/dev/null
	@cmake --build --preset fuzz

# The C++ sources that .clang-format governs.
FORMAT_SOURCES = find src tests bench fuzz -type f \( -name '*.cpp' -o -name '*.h' \) | sort

# Reformats them in place with .clang-format (Debian 12's clang-format 14).
format:
	@scripts/install-deps.sh clang-format
	@$(FORMAT_SOURCES) | xargs clang-format -i

# Changes nothing: names each file that `make format` would change, and fails if there is one.
format-check:
	@scripts/install-deps.sh clang-format
	@unformatted=$$($(FORMAT_SOURCES) | xargs clang-format --dry-run 2>&1 \
		| sed -n 's/^\(.*\):[0-9]*:[0-9]*: [a-z]*: code should be clang-formatted.*/\1/p' | uniq); \
	if [ -n "$$unformatted" ]; then printf '%s: not formatted (make format)\n' $$unformatted; exit 1; fi

# clang-tidy with .clang-tidy over the sources of src/, compiled as the asan build compiles them.
# The tidy preset only writes their compile commands: clang cannot read the precompiled headers
# GCC leaves in a built asan tree. TIDY_JOBS=1 leaves the other core free.
TIDY_JOBS ?= $(shell nproc)
tidy: deps
	@scripts/install-deps.sh clang-tidy
	@cmake --preset tidy >/dev/null
	@if command -v run-clang-tidy >/dev/null; then \
		run-clang-tidy -quiet -j $(TIDY_JOBS) -p build/tidy '$(CURDIR)/src/'; \
	else \
		find src -name '*.cpp' | sort | xargs clang-tidy --quiet -p build/tidy; \
	fi

clean:
	rm -rf build
