# SPDX-License-Identifier: MIT
"""How the package finds the library, and that it installs offline."""
import os
import shutil
import subprocess
import sys

import pytest

import brivane

PACKAGE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
PROBE = "import brivane; print(brivane.version)"


def run(code, env, cwd):
    return subprocess.run([sys.executable, "-c", code], env=env, cwd=str(cwd),
                          capture_output=True, text=True)


def environment(**changes):
    env = {k: v for k, v in os.environ.items() if k not in ("BRIVANE_LIBRARY", "PYTHONPATH")}
    env.update(changes)
    return env


def test_the_version_is_the_librarys():
    with open(os.path.join(PACKAGE, "pyproject.toml")) as f:
        assert 'version = "%s"' % brivane.version in f.read()
    major, minor, patch = (int(part) for part in brivane.version.split("."))
    assert brivane.version_number == major * 10000 + minor * 100 + patch


def test_brivane_library_is_the_only_place_looked_when_set(tmp_path):
    result = run(PROBE, environment(BRIVANE_LIBRARY=str(tmp_path / "nothing.so"),
                                    PYTHONPATH=PACKAGE), tmp_path)
    assert result.returncode != 0
    assert "BRIVANE_LIBRARY" in result.stderr


def test_a_library_beside_the_package_is_found(tmp_path):
    shutil.copytree(os.path.join(PACKAGE, "brivane"), tmp_path / "brivane",
                    ignore=shutil.ignore_patterns("__pycache__"))
    shutil.copy(os.environ["BRIVANE_LIBRARY"], tmp_path / "brivane" / "libbrivane.so")
    result = run(PROBE, environment(), tmp_path)
    assert result.returncode == 0, result.stderr
    assert result.stdout.strip() == brivane.version


def test_pip_installs_it_offline_without_build_isolation(tmp_path):
    if subprocess.run([sys.executable, "-m", "pip", "--version"], capture_output=True).returncode:
        pytest.skip("no pip for " + sys.executable)
    source = tmp_path / "source"
    shutil.copytree(PACKAGE, source, ignore=shutil.ignore_patterns("__pycache__", "build",
                                                                    "*.egg-info", ".pytest_cache"))
    target = tmp_path / "installed"
    result = subprocess.run(
        [sys.executable, "-m", "pip", "install", "--no-build-isolation", "--no-index", "--no-deps",
         "--no-cache-dir", "--target", str(target), str(source)],
        capture_output=True, text=True)
    assert result.returncode == 0, result.stdout + result.stderr
    result = run(PROBE, environment(PYTHONPATH=str(target),
                                    BRIVANE_LIBRARY=os.environ["BRIVANE_LIBRARY"]), tmp_path)
    assert result.returncode == 0, result.stderr
