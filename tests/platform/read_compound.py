#!/usr/bin/env python3
"""Opens a compound document with xlrd's own reader and prints its named stream's size and
SHA-256 as JSON, with anything the reader logged."""
import hashlib
import io
import json
import sys

import xlrd.compdoc


def main():
    path, name = sys.argv[1], sys.argv[2]
    log = io.StringIO()
    with open(path, "rb") as f:
        doc = xlrd.compdoc.CompDoc(f.read(), logfile=log)
    stream = doc.get_named_stream(name)
    sys.stdout.write(json.dumps({"size": len(stream), "sha256": hashlib.sha256(stream).hexdigest(), "warnings": log.getvalue()}))


if __name__ == "__main__":
    main()
