"""updraft-server --web on a free loopback port, for the browser tests and the figures."""
import subprocess


class GameServer:
    def __init__(self, program, database, site):
        self.process = subprocess.Popen([program, "--listen", "127.0.0.1:0", "--db", database, "--web", site,
                                         "--quiet"], stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
        line = self.process.stdout.readline().strip()
        if not line.startswith("listening on "):
            self.stop()
            raise RuntimeError(f"updraft-server did not start: {line!r}")
        self.url = "http://" + line.removeprefix("listening on ") + "/"

    def stop(self):
        if self.process.poll() is None:
            self.process.terminate()
            self.process.wait(10)
