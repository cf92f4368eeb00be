#!/usr/bin/python3
"""The web edition on an emulated phone: headless Chromium (390 x 844 CSS pixels at 3 device
pixels each, touch on) against a real updraft-server --web with a fresh SQLite file. It plays as
a player would, with real touches and the phone's orientation overridden, and checks what the
game traces to the console (the same records the native driver writes) and what it shows. The
phone prefers Chinese at first and French, then English after the reload: the edition follows.

Usage: phone_test.py SERVER SITE SHOTS   (SHOTS: folder for a screenshot of every step)"""
import base64
import json
import os
import sqlite3
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from cdp import Browser  # noqa: E402
from game_server import GameServer  # noqa: E402

server_program, site, shots = sys.argv[1:4]
os.makedirs(shots, exist_ok=True)
failures = []


def check(condition, what):
    print(("ok   " if condition else "FAIL ") + what, flush=True)
    if not condition:
        failures.append(what)
    return condition


class Phone:
    """The game's page in the browser, seen through its console trace."""

    def __init__(self, browser, url):
        self.b = browser
        self.url = url
        self.seen = 0  # console lines already read by wait()
        b = browser
        b.call("Runtime.enable")
        b.call("Page.enable")
        b.call("Emulation.setDeviceMetricsOverride", width=390, height=844, deviceScaleFactor=3, mobile=True)
        b.call("Emulation.setTouchEmulationEnabled", enabled=True, maxTouchPoints=5)
        self.user_agent = b.call("Browser.getVersion")["userAgent"]

    def prefer_languages(self, languages):
        """The phone's preferred languages, as navigator.languages gives them, from the next load on."""
        self.b.call("Emulation.setUserAgentOverride", userAgent=self.user_agent, acceptLanguage=languages)

    def traces(self):
        out = []
        for line in self.b.console:
            if line.startswith("trace "):
                out.append(json.loads(line[6:]))
        return out

    def mark(self):
        """Where the console stands now, for a wait() that looks at everything from here on."""
        return len(self.b.console)

    def wait(self, test, seconds, what, since=None):
        """Pumps the page until test(record) holds for a new trace record (or console line): one
        after the last record an earlier wait() found, or after the mark `since`, if given (for
        records whose order among each other the game does not fix)."""
        start = self.seen if since is None else since
        end = time.time() + seconds
        while True:
            lines = self.b.console[start:]
            for i, line in enumerate(lines):
                record = json.loads(line[6:]) if line.startswith("trace ") else line
                if test(record):
                    self.seen = max(self.seen, start + i + 1)
                    return record
            start += len(lines)
            if time.time() >= end:
                break
            self.b.pump(0.1)
        check(False, f"{what} within {seconds} s")
        return None

    def call(self, function, *args):
        return self.b.evaluate(f"Module.ccall({json.dumps(function)}, 'string', "
                               f"{json.dumps(['string'] * len(args))}, {json.dumps(list(args))})")

    def box(self, picture):
        text = self.call("updraftPictureBox", picture)
        return json.loads(text) if text else None

    def wait_picture(self, picture, seconds):
        end = time.time() + seconds
        while time.time() < end:
            box = self.box(picture)
            if box:
                return box
            self.b.pump(0.2)
        return None

    def texts(self):
        return json.loads(self.call("updraftTextsShown"))

    def seconds(self):
        return self.b.evaluate("Module.ccall('updraftSeconds', 'number', [], [])")

    def tap(self, picture):
        box = self.box(picture)
        if not check(box is not None, f"{picture} shows, to be tapped"):
            return
        x, y = box["x"] + box["w"] / 2, box["y"] + box["h"] / 2
        self.b.call("Input.dispatchTouchEvent", type="touchStart", touchPoints=[{"x": x, "y": y}])
        self.b.pump(0.08)
        self.b.call("Input.dispatchTouchEvent", type="touchEnd", touchPoints=[])

    def lean(self, gamma):
        """The phone, held as one reads it (tipped back 45 degrees: fully upright, the browser's
        angles lock), leaned by gamma degrees, right side down positive."""
        self.b.call("DeviceOrientation.setDeviceOrientationOverride", alpha=0, beta=45, gamma=gamma)

    def stored_file(self, name):
        """A file of the game's store (its folder in the browser's storage), or None."""
        text = self.call("updraftStoredFile", name)
        return base64.b64decode(text) if text else None

    def shot(self, name):
        self.b.screenshot(os.path.join(shots, name + ".png"))


def is_scene(kind):
    return lambda r: isinstance(r, dict) and r.get("kind") == "scene" and r.get("type") == kind


def is_http(route):
    return lambda r: isinstance(r, dict) and r.get("kind") == "http" and r.get("route") == route


with tempfile.TemporaryDirectory(prefix="updraft-web-test-") as folder:
    database = os.path.join(folder, "server.db")
    server = GameServer(server_program, database, site)
    browser = Browser()
    try:
        phone = Phone(browser, server.url)
        phone.prefer_languages("zh-CN,zh,en-US")
        loaded = phone.mark()
        browser.call("Page.navigate", url=server.url)
        phone.wait(lambda r: r == "updraft: language zh", 30, "the Chinese edition for a phone preferring Chinese")
        phone.wait(lambda r: r == "updraft: first frame", 30, "the first frame")
        # The first frame may already step the world into the logo (a slow page owes it a step), so
        # the logo's record may come before the first frame's line.
        phone.wait(is_scene("kSceneLogo"), 10, "the logo", since=loaded)
        phone.shot("1-logo")
        phone.wait(is_scene("kSceneLogin"), 20, "the menu")
        login = phone.wait(is_http("/login"), 20, "the login", since=loaded)
        phone.wait(is_http("/kwo/user"), 20, "the player's record", since=loaded)
        browser.pump(1.5)
        phone.shot("2-menu")
        with sqlite3.connect(database) as db:
            names = [row[0] for row in db.execute("SELECT nickname FROM account")]
        check(len(names) == 1, f"one account on the server ({names})")
        check(bool(names) and names[0] in phone.texts(), f"the menu shows the server's nickname {names[:1]}")

        phone.tap("Login/btn_start.png")
        phone.wait(is_scene("kSceneGuide"), 10, "the guide after start")
        browser.pump(1)
        phone.shot("3-guide")
        phone.tap("Guide/bg_guide1.png")
        phone.wait(is_scene("kSceneGame"), 10, "the run after the guide")
        browser.pump(1.5)
        phone.shot("4-run")

        # The plane turns by at most 50 degrees either way; a bounce off the wall spins it further
        # for a moment, so the lean is given time to show after a spin.
        def turns(gamma, shot):
            """Whether the plane turns the way the phone leans (None when it crashed first), and the
            rotations seen meanwhile."""
            phone.lean(gamma)
            seen = []
            for _ in range(20):
                browser.pump(0.3)
                box = phone.box("Air/battle/role_plane1.png")
                if box is None:
                    return None, seen
                seen.append(round(box["rotation"]))
                if 10 <= abs(seen[-1]) <= 50 and (seen[-1] > 0) == (gamma > 0):
                    break
            phone.shot(shot)
            return 10 <= abs(seen[-1]) <= 50 and (seen[-1] > 0) == (gamma > 0), seen

        def is_crash(r):
            return isinstance(r, dict) and r.get("name") == "NTF_OPEN_GAME_RELIVER_LAYER"

        # The course is laid at random: a trap may end a run before both leans are seen. Then the
        # run is played out to its result and another one started, at most three in all.
        leans = [("left", -30, "5-lean-left"), ("right", 30, "6-lean-right")]
        for attempt in range(3):
            run_started = phone.mark()
            while leans:
                side, gamma, shot = leans[0]
                ok, seen = turns(gamma, shot)
                if ok is None:
                    print(f"     the plane crashed while leaning {side} (rotations {seen}); another run")
                    break
                check(ok, f"leaning {side} turns the plane {side} (rotations {seen})")
                leans.pop(0)
            phone.lean(0)
            if leans and attempt < 2:
                # The offer of a crash met while leaning may have lapsed already: on to the result.
                phone.wait(is_http("/kwo/game_over"), 60, "the interrupted run's commit", since=run_started)
                phone.wait_picture("Fail/frame_touxiang.png", 20)
                phone.tap("Login/btn_return.png")
                phone.wait(is_scene("kSceneGame"), 10, "another run")
                browser.pump(1.5)
                continue
            # Flown level, the plane meets an obstacle before long. A loaded machine draws few frames,
            # and below 15 a second the run flies slower than the clock, so the wait is generous.
            crash = phone.wait(is_crash, 300, "a crash", since=run_started)
            offer = phone.wait_picture("Reliver/btn_ads.png", 5) if crash else None
            check(offer is not None, "the crash brings the relive offer")
            phone.shot("7-relive-offer")
            # The offer lapses; the run ends on the result with the server's rank cards. The run
            # flew the server's ticket: the server flew its log again, credited its stars and
            # ranked its score.
            # (On a loaded machine the first try may time out: the outbox sends it again.)
            commit = phone.wait(lambda r: is_http("/kwo/game_over")(r) and "code" in r, 60, "the run's commit answered",
                                since=run_started)
            card = phone.wait_picture("Fail/frame_touxiang.png", 20)
            check(card is not None, "the result shows the player's rank card")
            browser.pump(1)
            phone.shot("8-result")
            log = phone.stored_file("last-run.udrl")
            if check(log is not None, "the browser keeps the run's input log"):
                # For replaying it elsewhere (updraft --replay) when the server's flight differs.
                with open(os.path.join(shots, "last-run.udrl"), "wb") as f:
                    f.write(log)
            payload = commit["payload"] if commit else {}
            check(bool(payload.get("runId")) and bool(payload.get("log")),
                  "the commit carries the run's ticket and its log")
            answer = {k: v for k, v in (commit or {}).items() if k in ("code", "status", "failure")}
            check(answer.get("code") == "0", f"the commit is accepted ({answer})")
            with sqlite3.connect(database) as db:
                best, unverified, gold = db.execute("SELECT best_score, unverified_best, gold FROM account").fetchone()
            check(best is not None and best > 0 and unverified is None,
                  f"the run is verified and ranked (best {best}, unverified {unverified})")
            check(gold is not None and gold >= payload.get("gold", 1), f"its stars are credited ({gold})")
            break
        check(not leans, "both leans seen within three runs")

        device = login["payload"]["device"] if login else None
        # A name with an emoji, given by the server at the next login: the browser counts its
        # characters and the page's emoji face draws it.
        renamed = (names[0] if names else "") + "\U0001F600"
        with sqlite3.connect(database) as db:
            db.execute("UPDATE account SET nickname = ?", (renamed,))
        # A phone set to French before English: the edition is English, as on the desktop.
        phone.prefer_languages("fr-FR,fr,en-GB,zh-CN")
        reloaded = phone.mark()
        browser.call("Page.reload")
        phone.wait(lambda r: r == "updraft: language en", 30, "the English edition after French and English")
        phone.wait(lambda r: r == "updraft: first frame", 30, "the first frame after a reload")
        phone.wait(is_scene("kSceneLogin"), 20, "the menu after a reload")
        again = phone.wait(is_http("/login"), 20, "the login after a reload", since=reloaded)
        check(again is not None and again["payload"]["device"] == device, "a reload keeps the same device id")
        browser.pump(1.5)
        with sqlite3.connect(database) as db:
            count = db.execute("SELECT count(*) FROM account").fetchone()[0]
        check(count == 1, "a reload makes no second account")
        check(renamed in phone.texts(), f"the server's new nickname after a reload ({renamed})")
        phone.shot("9-reloaded")

        server.stop()
        before = phone.seconds()
        phone.tap("Hall/btn_rank.png")
        browser.pump(4)
        after = phone.seconds()
        check(after - before > 3, f"the game runs on with the server gone ({before:.1f} s -> {after:.1f} s)")
        check(all(r.get("kind") != "error" for r in phone.traces()), "no error traced")
        phone.shot("10-server-gone")
    finally:
        browser.close()
        server.stop()

print(f"{len(failures) == 0 and 'passed' or 'failed'}: {len(failures)} failed check(s)")
sys.exit(1 if failures else 0)
