# The documentation's links: README.md and the pages in docs/.
#   make test-docs  every relative link names a file that is there and every #anchor a heading
#                   of its page (tools/check-links.py --help); first the checker itself, on the
#                   pages in tests/links/: good.md must pass, and broken.md must fail with
#                   exactly the lines of broken.expected. Part of `make test`; no build, no
#                   network. ports/desktop/check.sh runs the same check on the installed copy.

# Rules here must not take over the default goal of the Makefile that includes this file.
docs_default_goal := $(.DEFAULT_GOAL)

DOCS_PACKAGES := python3
TEST_PACKAGES += $(DOCS_PACKAGES)
TEST_RUNS += test-docs

.PHONY: test-docs

test-docs:
	@tools/deps.sh $(DOCS_PACKAGES)
	tools/check-links.py --root tests/links tests/links/good.md tests/links/sub
	@out=$$(tools/check-links.py --root tests/links tests/links/broken.md) && \
	  { echo "test-docs: broken.md passed the link check"; exit 1; }; \
	if [ "$$out" != "$$(cat tests/links/broken.expected)" ]; then \
	  echo "$$out" | diff -u tests/links/broken.expected - ; \
	  echo "test-docs: the link check did not report broken.md's links as expected"; exit 1; \
	fi; \
	echo "test-docs: every broken link of tests/links/broken.md is reported"
	tools/check-links.py README.md docs

.DEFAULT_GOAL := $(docs_default_goal)
