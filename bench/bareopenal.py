"""A bare OpenAL client: the floor of what sound output costs at given OpenAL settings. It opens
the default device with an OpenAL configuration of its own, plays a quiet looping tone resampled
to the device (as the game's tones are) for the given time, and prints its own CPU seconds.

    bareopenal.py CONFIGFILE SECONDS

Run through run(), which gives the configuration as text and returns the CPU seconds."""

import ctypes
import math
import os
import subprocess
import sys
import tempfile
import time

AL_BUFFER, AL_LOOPING, AL_GAIN, AL_PITCH = 0x1009, 0x1007, 0x100A, 0x1003
AL_FORMAT_MONO16 = 0x1101


def cpu_seconds():
    t = os.times()
    return t.user + t.system


def client(seconds):
    al = ctypes.CDLL("libopenal.so.1")
    al.alcOpenDevice.restype = ctypes.c_void_p
    al.alcCreateContext.restype = ctypes.c_void_p
    al.alcCreateContext.argtypes = [ctypes.c_void_p, ctypes.c_void_p]
    al.alcMakeContextCurrent.argtypes = [ctypes.c_void_p]
    al.alSourcef.argtypes = [ctypes.c_uint, ctypes.c_int, ctypes.c_float]
    device = al.alcOpenDevice(None)
    if not device:
        print("no device")
        return 1
    context = al.alcCreateContext(device, None)
    al.alcMakeContextCurrent(context)
    samples = (ctypes.c_int16 * 4096)(*[int(12000 * math.sin(2 * math.pi * 64 * i / 4096))
                                         for i in range(4096)])
    buffer, source = ctypes.c_uint(), ctypes.c_uint()
    al.alGenBuffers(1, ctypes.byref(buffer))
    al.alBufferData(buffer, AL_FORMAT_MONO16, samples, ctypes.sizeof(samples), 22050)
    al.alGenSources(1, ctypes.byref(source))
    al.alSourcei(source, AL_BUFFER, buffer.value)
    al.alSourcei(source, AL_LOOPING, 1)
    al.alSourcef(source, AL_GAIN, 0.05)
    al.alSourcef(source, AL_PITCH, 64000 / 22050)  # note 1000: 1000 Hz
    start = cpu_seconds()
    al.alSourcePlay(source)
    time.sleep(seconds)
    print(f"{cpu_seconds() - start:.4f}")
    return 0


def run(config, seconds):
    """CPU seconds of a bare client playing for `seconds` with this OpenAL configuration."""
    with tempfile.NamedTemporaryFile("w", suffix=".conf", delete=False) as f:
        f.write(config)
    try:
        env = dict(os.environ, ALSOFT_CONF=f.name, ALSOFT_DRIVERS="pulse")
        out = subprocess.run([sys.executable, os.path.abspath(__file__), f.name, str(seconds)],
                             env=env, capture_output=True, text=True, timeout=seconds + 60)
        return float(out.stdout.split()[-1])
    finally:
        os.unlink(f.name)


if __name__ == "__main__":
    sys.exit(client(float(sys.argv[2])))
