#!/usr/bin/python3
"""Figures of the web edition in headless Chromium on loopback, against updraft-server --web:
what the page downloads (as sent, compressed), navigation to the first frame and to the menu,
frame intervals during a run, and memory. Prints a Markdown table.

Usage: web-figures.py SERVER SITE [RUNS [PIXEL_RATIO]]"""
import json
import os
import statistics
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tests", "web"))
from cdp import Browser  # noqa: E402
from game_server import GameServer  # noqa: E402

server_program, site = sys.argv[1:3]
runs = int(sys.argv[3]) if len(sys.argv) > 3 else 3
ratio = float(sys.argv[4]) if len(sys.argv) > 4 else 3


def wait_console(b, test, seconds):
    end = time.time() + seconds
    start = 0
    while time.time() < end:
        for i in range(start, len(b.console)):
            if test(b.console[i]):
                return b.console_times[i]
        start = len(b.console)
        b.pump(0.05)
    raise RuntimeError("timed out")


def one_visit(url):
    b = Browser()
    try:
        b.call("Runtime.enable")
        b.call("Page.enable")
        b.call("Network.enable")
        b.call("Emulation.setDeviceMetricsOverride", width=390, height=844, deviceScaleFactor=ratio, mobile=True)
        b.call("Emulation.setTouchEmulationEnabled", enabled=True, maxTouchPoints=5)
        b.call("Page.navigate", url=url)
        first = wait_console(b, lambda l: l == "updraft: first frame", 60)
        menu = wait_console(b, lambda l: l.startswith("trace ") and '"kind":"scene"' in l and "kSceneLogin" in l, 60)
        origin = b.evaluate("performance.timeOrigin")
        sent = {}
        for method, params in b.events:
            if method == "Network.responseReceived":
                sent[params["requestId"]] = params["response"]["url"].rsplit("/", 1)[-1] or "index.html"
        bytes_by_kind = {}
        for method, params in b.events:
            if method == "Network.loadingFinished" and params["requestId"] in sent:
                name = sent[params["requestId"]]
                if "." not in name:
                    continue  # the API's answers, not the bundle
                kind = name.rsplit(".", 1)[-1]
                bytes_by_kind[kind] = bytes_by_kind.get(kind, 0) + params["encodedDataLength"]
        # Into a run: start, past the guide, then the frames of ten seconds of flight.
        def tap(picture):
            box = json.loads(b.evaluate(f"Module.ccall('updraftPictureBox', 'string', ['string'], ['{picture}'])") or "null")
            x, y = box["x"] + box["w"] / 2, box["y"] + box["h"] / 2
            b.call("Input.dispatchTouchEvent", type="touchStart", touchPoints=[{"x": x, "y": y}])
            b.call("Input.dispatchTouchEvent", type="touchEnd", touchPoints=[])
        b.pump(1)
        tap("Login/btn_start.png")
        b.pump(1.5)
        tap("Guide/bg_guide1.png")
        b.pump(2)
        b.evaluate("window.frameTimes = []; requestAnimationFrame(function f(t) { frameTimes.push(t); requestAnimationFrame(f); })")
        b.pump(10)
        times = b.evaluate("frameTimes")
        intervals = [b2 - a for a, b2 in zip(times, times[1:])]
        heap = b.evaluate("Module.HEAPU8 ? Module.HEAPU8.length : 0")
        b.call("Performance.enable")
        metrics = {m["name"]: m["value"] for m in b.call("Performance.getMetrics")["metrics"]}
        return {
            "first_frame_ms": first - origin, "menu_ms": menu - origin, "bytes": bytes_by_kind,
            "frame_mean_ms": statistics.mean(intervals),
            "frame_p99_ms": sorted(intervals)[int(len(intervals) * 0.99) - 1],
            "wasm_memory_mb": heap / 2**20, "js_heap_mb": metrics.get("JSHeapUsedSize", 0) / 2**20,
        }
    finally:
        b.close()


with tempfile.TemporaryDirectory(prefix="updraft-web-figures-") as folder:
    server = GameServer(server_program, os.path.join(folder, "server.db"), site)
    try:
        visits = [one_visit(server.url) for _ in range(runs)]
    finally:
        server.stop()

median = lambda key: statistics.median(v[key] for v in visits)  # noqa: E731
kinds = sorted(visits[0]["bytes"])
print(f"Web edition, headless Chromium (390 x 844 at {ratio:g}x), {runs} visits, median:\n")
print("| figure | value |\n| --- | --- |")
for kind in kinds:
    print(f"| download, {kind} (as sent) | {visits[0]['bytes'][kind] / 1e6:.2f} MB |")
print(f"| download, all | {sum(visits[0]['bytes'].values()) / 1e6:.2f} MB |")
print(f"| navigation to first frame | {median('first_frame_ms'):.0f} ms |")
print(f"| navigation to menu | {median('menu_ms'):.0f} ms |")
print(f"| run frame interval, mean | {median('frame_mean_ms'):.1f} ms |")
print(f"| run frame interval, p99 | {median('frame_p99_ms'):.1f} ms |")
print(f"| WebAssembly memory | {median('wasm_memory_mb'):.0f} MB |")
print(f"| JavaScript heap | {median('js_heap_mb'):.1f} MB |")
