"""The end-to-end tests' own case: what a sub-test leaves behind, with a stand-in for Tessaro.exe."""

import unittest
from unittest import mock

import overlay_case


class StandInTessaro:
    def __init__(self, env=None, pauser=None):
        self.ended = False

    def layout(self):
        return None

    def kill(self):
        self.ended = True


class OverlayCaseTest(unittest.TestCase):
    def test_a_failed_sub_test_ends_its_tessaro_before_the_next_begins(self):
        started, ended_when_the_next_began = [], []

        class TwoSubTests(overlay_case.OverlayCase):
            def runTest(self):
                with self.subTest(n=1):
                    started.append(self.start())
                    self.fail("the first sub-test fails")
                with self.subTest(n=2):
                    ended_when_the_next_began.append(started[0].ended)
                    started.append(self.start())

        result = unittest.TestResult()
        with mock.patch.object(overlay_case, "Tessaro", StandInTessaro), \
                mock.patch.object(overlay_case, "Display", mock.Mock):
            TwoSubTests().run(result)

        self.assertEqual([str(failure[1]).splitlines()[-1] for failure in result.failures],
                         ["AssertionError: the first sub-test fails"])
        self.assertEqual(ended_when_the_next_began, [True])
        self.assertEqual([tessaro.ended for tessaro in started], [True, True])
