#!/usr/bin/env python3
"""Writes a sandbox folder whose network ledger holds requests of today, yesterday and an older day: a
failed one, one sent by a framework, a redirect and one that carried words. The times are taken from the
present moment, so the pictures show "Today" and "Yesterday". With --empty the ledger file holds nothing.

    python3 tools/OrvaneShot/make-privacy-sandbox.py FOLDER [--empty]
    build-tests/tools/orvane-shot --page privacy --sandbox FOLDER --size 1000x900 --out /tmp/shots
"""
import argparse
import datetime
import json
import os
import uuid


def line(at, purpose, host, url, method="GET", sent=0, received=0, status=None, query=None, failure=None,
         redirected_from=None, framework=None, identifier=None):
    entry = {
        "id": str(identifier or uuid.uuid4()).upper(),
        "at": at.strftime("%Y-%m-%dT%H:%M:%S.") + "%03dZ" % (at.microsecond // 1000),
        "purpose": purpose,
        "host": host,
        "url": url,
        "method": method,
        "bytesSent": sent,
        "bytesReceived": received,
    }
    for key, value in (("status", status), ("query", query), ("failure", failure),
                       ("redirectedFrom", redirected_from), ("framework", framework)):
        if value is not None:
            entry[key] = value
    return json.dumps(entry, sort_keys=True, separators=(",", ":"))


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("folder", help="the sandbox folder")
    parser.add_argument("--empty", action="store_true", help="write a ledger that holds nothing")
    arguments = parser.parse_args()
    folder = arguments.folder
    support = os.path.join(folder, ".orvane-quon")
    os.makedirs(support, mode=0o700, exist_ok=True)
    path = os.path.join(support, "egress-ledger.jsonl")
    now = datetime.datetime.now(datetime.timezone.utc).replace(microsecond=0)
    lines = []
    if not arguments.empty:
        today = now - datetime.timedelta(minutes=5)
        first = uuid.uuid4()
        lines = [
            line(today, "update", "updates.orvane.example", "https://updates.orvane.example/appcast.xml",
                 sent=612, received=18_400, status=200),
            line(today - datetime.timedelta(minutes=14), "search", "relay.orvane.example",
                 "https://relay.orvane.example/search?q=quiet+mechanical+keyboards+under+100",
                 sent=1_180, received=42_900, status=200, query="quiet mechanical keyboards under 100"),
            line(today - datetime.timedelta(minutes=40), "page", "example.org", "http://example.org/article",
                 sent=540, received=310, status=301, identifier=first),
            line(today - datetime.timedelta(minutes=40), "page", "www.example.org",
                 "https://www.example.org/articles/2026/a-very-long-address-that-goes-on/and-on/for-a-while"
                 "?with=parameters&that=make-it-longer-than-the-card",
                 sent=560, received=96_300, status=200, redirected_from=str(first).upper()),
            line(now - datetime.timedelta(days=1, hours=2), "weather", "weatherkit.apple.com",
                 "Weather for Berlin", method="WeatherKit", framework="WeatherKit", query="Berlin"),
            line(now - datetime.timedelta(days=1, hours=3), "facts", "en.wikipedia.org",
                 "https://en.wikipedia.org/w/api.php?action=query&titles=Ada_Lovelace", sent=720,
                 received=0, query="Ada Lovelace", failure="The server did not answer in time."),
            line(now - datetime.timedelta(days=4), "download", "downloads.example.net",
                 "https://downloads.example.net/files/report.pdf", sent=480, received=2_400_000, status=200),
        ]
    with open(path, "w", encoding="utf-8") as ledger:
        for each in lines:
            ledger.write(each + "\n")
    os.chmod(path, 0o600)


if __name__ == "__main__":
    main()
