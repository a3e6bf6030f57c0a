"""make_licences on a small bootstrap and copyright files of its own."""

import subprocess
import sys
import tempfile
import unittest
from pathlib import Path

HERE = Path(__file__).resolve().parent
TOOL = HERE / "make_licences"
DATA = HERE / "testdata"
VERSIONS = ["libalpha-dev=1:2.6.3+dfsg-1", "libbeta1-dev=7:5.1.9-0+deb12u1",
            "libbeta2-dev=7:5.1.9-0+deb12u1", "libprose-dev=1:1.2.13.dfsg-1+deb12u1",
            "fonts-gamma=1:20220127+repack1-1"]


def run(bootstrap, doc_root, versions=VERSIONS):
    with tempfile.TemporaryDirectory() as out_dir:
        out = Path(out_dir) / "table.cpp"
        args = [sys.executable, str(TOOL), str(bootstrap), str(out), "--doc-root", str(doc_root)]
        for v in versions:
            args += ["--version", v]
        result = subprocess.run(args, capture_output=True, text=True)
        text = out.read_text() if out.exists() else None
        leftovers = [p.name for p in Path(out_dir).iterdir() if p.name != "table.cpp"]
        return result, text, leftovers


class MakeLicencesTest(unittest.TestCase):
    def test_lists_the_shipped_libraries_once_each_with_the_main_licence(self):
        result, text, _ = run(DATA / "bootstrap", DATA / "doc")
        self.assertEqual(result.returncode, 0, result.stderr)
        rows = [line.strip() for line in text.splitlines() if line.strip().startswith('{"')]
        self.assertEqual(rows, [
            '{"Alpha", "2.6.3", "zlib/libpng"},',
            '{"Beta", "5.1.9", "LGPL-2.1+"},',
            '{"prose", "1.2.13", "permission notice"},',
            '{"fonts-gamma", "20220127", "SIL-1.1"},',
        ])

    def test_a_package_without_its_copyright_file_stops_the_build_naming_it(self):
        with tempfile.TemporaryDirectory() as empty:
            result, text, leftovers = run(DATA / "bootstrap", empty)
        self.assertNotEqual(result.returncode, 0)
        self.assertIn("libalpha-dev", result.stderr)
        self.assertIsNone(text)
        self.assertEqual(leftovers, [])

    def test_a_bootstrap_without_its_list_is_refused(self):
        with tempfile.TemporaryDirectory() as d:
            bootstrap = Path(d) / "bootstrap"
            bootstrap.write_text("echo nothing here\n")
            result, text, _ = run(bootstrap, DATA / "doc")
        self.assertNotEqual(result.returncode, 0)
        self.assertIn("no packages=", result.stderr)
        self.assertIsNone(text)


if __name__ == "__main__":
    unittest.main()
