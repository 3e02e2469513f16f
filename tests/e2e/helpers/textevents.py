"""Records the text vlak's screen reports to the accessibility bus, as a screen reader hears of
it: one line per inserted or deleted piece, "insert OFFSET TEXT" or "delete OFFSET LENGTH", with
the text's line ends written as \\n. Runs until killed.

  textevents.py OUTFILE"""

import json
import sys

import pyatspi


def main(path):
    out = open(path, "w", buffering=1, encoding="utf-8")

    def heard(event):
        try:
            if event.host_application is None or event.host_application.name != "vlak":
                return
            if event.source.getRole() != pyatspi.ROLE_TERMINAL:
                return
        except Exception:  # an object that has gone
            return
        kind = "insert" if event.type.endswith("insert") else "delete"
        out.write(json.dumps([kind, event.detail1, event.any_data]) + "\n")

    pyatspi.Registry.registerEventListener(heard, "object:text-changed")
    out.write(json.dumps(["listening", 0, ""]) + "\n")
    pyatspi.Registry.start()


if __name__ == "__main__":
    main(sys.argv[1])
