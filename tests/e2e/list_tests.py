"""Prints the id of every end-to-end test, module.Class.method, one a line, as unittest's own
discovery finds them; CMake registers one CTest test for each. Importing the suites needs no
display and no Wine. A suite that cannot be imported is an error, not a test fewer."""

import sys
import unittest
from pathlib import Path


def tests_in(suite):
    for test in suite:
        if isinstance(test, unittest.TestSuite):
            yield from tests_in(test)
        else:
            yield test


def main():
    loader = unittest.TestLoader()
    suite = loader.discover(str(Path(__file__).parent), pattern="test_*.py")
    if loader.errors:
        sys.exit("".join(loader.errors))
    for test in tests_in(suite):
        print(test.id())


if __name__ == "__main__":
    main()
