# The two commands a new user needs; each installs what is missing first.
.PHONY: run test test-release build deps fuzz clean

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

clean:
	rm -rf build
