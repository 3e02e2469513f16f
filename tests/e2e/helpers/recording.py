"""The default sink's monitor recorded to a raw file by parec, for tests that measure what
vlak's sounds were at the audio server."""

import os
import signal
import subprocess
import wave

from .vlakdriver import wait_for

RATE = 48000


class Recording:
    """The default sink's monitor, recorded by parec from the moment it delivers sound."""

    def __init__(self, folder):
        self.raw = os.path.join(folder, "recording.raw")
        self.out = open(self.raw, "wb")
        self.process = subprocess.Popen(
            ["parec", "-d", "@DEFAULT_MONITOR@", f"--rate={RATE}", "--channels=1",
             "--format=s16le", "--latency-msec=5", "--raw"], stdout=self.out)
        wait_for("the recorder", lambda: os.path.getsize(self.raw) >= RATE // 10, timeout=5)

    def stop(self, wavpath):
        self.process.send_signal(signal.SIGINT)
        self.process.wait(timeout=5)
        self.out.close()
        with open(self.raw, "rb") as f:
            frames = f.read()
        with wave.open(wavpath, "wb") as w:
            w.setnchannels(1)
            w.setsampwidth(2)
            w.setframerate(RATE)
            w.writeframes(frames[: len(frames) // 2 * 2])
