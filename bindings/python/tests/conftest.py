# SPDX-License-Identifier: MIT
"""Where the tests find the sample; the library comes from BRIVANE_LIBRARY."""
import os

import pytest

HERE = os.path.dirname(os.path.abspath(__file__))
SAMPLE = os.path.join(HERE, "..", "..", "..", "examples", "sample.txt")


@pytest.fixture
def sample():
    with open(SAMPLE, "rb") as f:
        return f.read()
