#!/usr/bin/python3
"""Usage: bundle.py LINK_DIR ICON_PNG SITE_DIR

Turns what Emscripten linked (updraft.html, .js, .wasm, .data) into the folder the server serves:
the program's files renamed after a hash of their content (so they can be cached for good), the
page that names them (always revalidated), the web app manifest and its icons, and a .gz and a .br
of every file worth compressing, made once here rather than on every request."""
import concurrent.futures
import gzip
import hashlib
import json
import os
import pathlib
import shutil
import subprocess
import sys

from PIL import Image

link, icon, site = (pathlib.Path(a) for a in sys.argv[1:4])


def hashed(name, content):
    stem, ext = name.rsplit(".", 1)
    return f"{stem}.{hashlib.sha256(content).hexdigest()[:12]}.{ext}"


wasm = (link / "updraft.wasm").read_bytes()
data = (link / "updraft.data").read_bytes()
wasm_name, data_name = hashed("updraft.wasm", wasm), hashed("updraft.data", data)
script = (link / "updraft.js").read_text(encoding="utf-8")
for plain, named in (("updraft.wasm", wasm_name), ("updraft.data", data_name)):
    if plain not in script:
        sys.exit(f"bundle.py: the program does not name {plain}")
    script = script.replace(plain, named)
script_bytes = script.encode("utf-8")
script_name = hashed("updraft.js", script_bytes)

page = (link / "updraft.html").read_text(encoding="utf-8")
tag = '<script async type="text/javascript" src="updraft.js"></script>'
if tag not in page:
    sys.exit("bundle.py: the page does not load updraft.js as expected")
# The program loads only where the page found WebAssembly and WebGL.
loader = ("<script>if (!Module.noInitialRun) { var s = document.createElement('script'); "
          f"s.src = '{script_name}'; s.async = true; document.body.appendChild(s); }}</script>")
page = page.replace(tag, loader)

if site.exists():
    shutil.rmtree(site)
site.mkdir(parents=True)
(site / "index.html").write_text(page, encoding="utf-8")
(site / script_name).write_bytes(script_bytes)
(site / wasm_name).write_bytes(wasm)
(site / data_name).write_bytes(data)

picture = Image.open(icon).convert("RGBA")
for size in (180, 192, 512):
    picture.resize((size, size), Image.LANCZOS).save(site / f"icon-{size}.png", optimize=True)
manifest = {
    "name": "Updraft",
    "short_name": "Updraft",
    "start_url": ".",
    "scope": ".",
    "display": "fullscreen",
    "orientation": "portrait",
    "background_color": "#10122a",
    "theme_color": "#10122a",
    "icons": [{"src": f"icon-{s}.png", "sizes": f"{s}x{s}", "type": "image/png", "purpose": "any"}
              for s in (192, 512)],
}
(site / "manifest.webmanifest").write_text(json.dumps(manifest, indent=1), encoding="utf-8")



def gzipped(path):
    (path.parent / (path.name + ".gz")).write_bytes(gzip.compress(path.read_bytes(), 9, mtime=0))


def brotlied(path):
    subprocess.run(["brotli", "--force", "--best", "-o", str(path) + ".br", str(path)], check=True)


# The slow part of a build (the data and the program at brotli's best): each copy on its own core.
worth = [path for path in sorted(site.iterdir()) if path.suffix != ".png"]  # PNGs are compressed already
with concurrent.futures.ThreadPoolExecutor(os.cpu_count()) as pool:
    for done in [pool.submit(make, path) for path in worth for make in (brotlied, gzipped)]:
        done.result()
print(f"bundle.py: {site}: {script_name}, {wasm_name}, {data_name}")
