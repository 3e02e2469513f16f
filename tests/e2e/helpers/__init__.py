"""What the end-to-end tests and the benchmarks share: the real vlak started and driven on the
test desktop (vlakdriver), the game played as a player would (trainplayer), the screen read
over the accessibility bus (readscreen, readtexts, textevents, screenfollower), Orca started
beside it (orca, orcarun, a11ystatus), speech-dispatcher daemons and their logs (speechfaults,
speechdlog), and the audio server's sink recorded (recording, speechsink)."""
