"""vlak beside Orca over one run of the game, Orca's key echo on, in the two ways a player with
a screen reader can have it:
  system   - the first start: vlak takes speech-dispatcher, which Orca uses too (one queue);
  embedded - vlak's own embedded voice chosen (stored), Orca on the daemon.
For each: the delay from a printed line reaching the voice to its first sound, the seconds both
voices sound at once, and the utterances said twice (Orca repeating printed lines, vlak saying a
line again). With the system voice the times come from the daemon's log (queued, begin, end);
with the embedded voice vlak's audio is recorded from the default sink and Orca's times come
from the log, its audio going to a sink of its own.
Run inside tests/e2e/session:
  tests/e2e/session /usr/bin/python3 bench/bench_orca.py RUNDIR [system|embedded]..."""

import os
import statistics
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "e2e"))
from helpers import orcarun  # noqa: E402
from helpers import speechdlog  # noqa: E402
from helpers import speechsink as s  # noqa: E402
from helpers.vlakdriver import need_session  # noqa: E402


def repeated(messages):
    """vlak's messages that say the text of the one before it again within two seconds."""
    return sum(1 for a, b in zip(messages, messages[1:])
               if a.text == b.text and b.queued - a.queued < 2.0)


def loud_spans(run):
    """Times of day during which vlak's recorded audio is loud, as (start, end) pairs."""
    rec = run.recording
    samples = rec.samples()
    size, at = rec.arrivals[-1]
    last = size // 2 - 1

    def day(index):
        return at - (last - index) / s.RATE + run.monotonic_to_day

    spans, start = [], None
    for n, level in enumerate(s.loudness(samples, 0, len(samples))):
        loud = level >= s.LOUD
        if loud and start is None:
            start = n * s.WINDOW
        elif not loud and start is not None:
            spans.append((day(start), day(n * s.WINDOW)))
            start = None
    return spans


def system(rundir):
    run = orcarun.play(rundir)
    delays = sorted(m.began - m.queued for m in run.ours if m.began is not None)
    print(f"system voice: {len(run.ours)} vlak messages, {len(run.orcas)} of Orca; queued to "
          f"first sound median {statistics.median(delays) * 1000:.0f} ms, 90th "
          f"{delays[int(len(delays) * 0.9)] * 1000:.0f} ms, max {delays[-1] * 1000:.0f} ms; "
          f"both at once {speechdlog.overlap_seconds(run.ours, run.orcas):.2f} s; said twice: "
          f"Orca {len(run.orca_repeats())}, vlak {repeated(run.ours)}")


def embedded(rundir):
    def prepare(folder):
        with open(os.path.join(folder, "vlak.ini"), "w") as ini:
            ini.write("[voice]\nvoiceallowed=1\nSAPI5=0\n[sounds]\nzumirasounds=0\n")

    run = orcarun.play(rundir, prepare=prepare, record=True)
    spans = loud_spans(run)
    together = 0.0
    for m in run.orcas:
        if m.began is None or m.ended is None:
            continue
        for a, b in spans:
            together += max(0.0, min(b, m.ended) - max(a, m.began))
    heard = sum(b - a for a, b in spans)
    print(f"embedded voice: vlak audible {heard:.1f} s, {len(run.orcas)} messages of Orca "
          f"({sum(m.text == 'space' for m in run.orcas)} key echoes); both at once "
          f"{together:.2f} s; said twice: Orca {len(run.orca_repeats())}")


def main(rundir, modes):
    need_session()
    s.need_audio()
    for mode in modes or ["system", "embedded"]:
        {"system": system, "embedded": embedded}[mode](rundir)


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2:])
