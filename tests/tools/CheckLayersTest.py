#!/usr/bin/env python3
"""tools/check-layers fails on scratch trees that break each rule, and passes a clean one."""

import os
import subprocess
import sys
import tempfile
import unittest

CHECK = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools", "check-layers")


def run_on(files):
    with tempfile.TemporaryDirectory() as root:
        for path, text in files.items():
            full = os.path.join(root, path)
            os.makedirs(os.path.dirname(full), exist_ok=True)
            with open(full, "w") as f:
                f.write(text)
        done = subprocess.run([sys.executable, CHECK, "--root", root], capture_output=True, text=True)
        return done.returncode, done.stdout


# A small tree that keeps the rules; each case adds one scratch file to it.
CLEAN = {
    "engine/math/Vector3.h": "#pragma once\n",
    "engine/core/Lifecycle.h": "#pragma once\n// Engine-internal: the lifecycle.\n",
    "engine/core/Scene.cpp": '#include "engine/core/Lifecycle.h"\n#include "engine/math/Vector3.h"\n',
    "engine/render/Mesh.h": '#pragma once\n#include "engine/math/Vector3.h"\n',
    "services/SaveDataFacade.cpp": '#include "engine/prefs/Prefs.h"\n',
    "game/world/Coins.cpp": '#include "services/SaveDataFacade.h"\n#include <vector>\n',
}


class CheckLayersTest(unittest.TestCase):
    def test_clean_tree_passes(self):
        code, out = run_on(CLEAN)
        self.assertEqual(code, 0, out)
        self.assertIn("6 files keep the layer rules", out)

    def test_each_broken_rule_fails_naming_file_and_line(self):
        cases = [
            ("engine/math/Scratch.cpp", '#include <cmath>\n#include "engine/render/Mesh.h"\n',
             'engine/math/Scratch.cpp:2: "engine/render/Mesh.h" reaches up from engine module math to render'),
            ("framework/Scratch.cpp", '#include "presentation/SceneLoader.h"\n',
             'framework/Scratch.cpp:1: "presentation/SceneLoader.h" reaches up from layer framework to layer presentation'),
            ("devtools/menu/Scratch.cpp", '#include "devtools/Profiler.h"\n',
             'reaches up from layer devtools/menu to layer devtools'),
            ("engine/render/Scratch.cpp", '#include "engine/core/Lifecycle.h"\n',
             'engine/render/Scratch.cpp:1: "engine/core/Lifecycle.h" is internal to engine/core'),
            ("game/characters/Scratch.cpp", '#include "engine/prefs/Prefs.h"\n',
             'game code saves through SaveDataFacade, not the preference store'),
        ]
        for path, text, message in cases:
            with self.subTest(path=path):
                code, out = run_on({**CLEAN, path: text})
                self.assertEqual(code, 1, out)
                self.assertIn(message, out)
                self.assertIn("1 include(s) break the layer rules", out)


if __name__ == "__main__":
    unittest.main(verbosity=2)
