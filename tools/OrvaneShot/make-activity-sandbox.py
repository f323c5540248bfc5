#!/usr/bin/env python3
"""Writes activity-samples.json into a sandbox folder: a dozen readings two seconds apart of a made-up
machine with a few apps, background programs, system processes and two AI agents (one with two
sessions), for pictures of the activity panel and its Agents tab. orvane-shot feeds them to the Checkup
page in order, moved in time so that the last one is now."""

import argparse
import json
import math
from pathlib import Path

EPOCH_2001 = 978307200  # seconds from 1970 to 2001-01-01 UTC
START = 1_797_000_000 - EPOCH_2001  # the first reading, seconds since 2001
GIB = 1 << 30
MIB = 1 << 20


def row(pid, name, cpu, memory, kind="background", app=None, parent=1, user="ada", own=True, agent=None,
        started_ago=3600, path=None, threads=8, energy=None):
    made = {"pid": pid, "parent": parent, "name": name, "user": user, "isOwn": own, "kind": kind,
            "cpuPercent": cpu, "cpuSeconds": round(cpu / 100 * started_ago * 0.6, 1), "threads": threads,
            "memory": memory, "realMemory": memory + 40 * MIB, "preventsSleep": False,
            "diskReadPerSecond": 0.0, "diskWrittenPerSecond": 0.0}
    if app:
        made["app"] = app
    if agent:
        made["agent"] = agent
    if path:
        made["path"] = path
    if energy is not None:
        made["energyImpact"] = energy
    made["started"] = START - started_ago
    return made


def reading(i):
    wave = 0.5 + 0.5 * math.sin(i / 2.0)
    claude_root = row(4100, "claude", 120 + 140 * wave, 610 * MIB, agent="Claude Code", started_ago=1520,
                      path="/home/ada/.local/bin/claude", threads=14)
    claude_tool = row(4130, "node", 40 + 60 * wave, 220 * MIB, parent=4100, agent="Claude Code",
                      started_ago=300, path="/usr/bin/node")
    claude_git = row(4188, "git", 1.5, 12 * MIB, parent=4100, agent="Claude Code", started_ago=4,
                     path="/usr/bin/git", threads=1)
    claude_second = row(5120, "claude", 2.2, 380 * MIB, agent="Claude Code", started_ago=7400,
                        path="/home/ada/.local/bin/claude", threads=11)
    codex = row(6010, "codex", 0.4, 96 * MIB, agent="Codex", started_ago=200, path="/usr/local/bin/codex",
                threads=6)
    rows = [
        row(2200, "firefox-esr", 12 + 6 * wave, 1900 * MIB, kind="app", app="Firefox ESR", started_ago=9000,
            path="/usr/lib/firefox-esr/firefox-esr", threads=90),
        row(2260, "Isolated Web Co", 7, 420 * MIB, kind="app", app="Firefox ESR", parent=2200,
            started_ago=8000, threads=30),
        row(2400, "gnome-text-editor", 0.3, 140 * MIB, kind="app", app="Text Editor", started_ago=5000),
        row(3100, "ffmpeg", 85 + 20 * wave, 260 * MIB, started_ago=600, path="/usr/bin/ffmpeg", threads=18),
        row(3300, "rsync", 4.5, 30 * MIB, started_ago=120, path="/usr/bin/rsync", threads=1),
        row(900, "gnome-shell", 5.5, 520 * MIB, kind="system", started_ago=30000, threads=24),
        row(700, "Xwayland", 1.2, 90 * MIB, kind="system", started_ago=30000),
        row(650, "pipewire", 0.8, 24 * MIB, kind="system", started_ago=30000),
        row(1, "systemd", 0.1, 12 * MIB, kind="system", parent=None, user="root", own=False,
            started_ago=40000),
        claude_root, claude_tool, claude_git, claude_second, codex,
    ]
    for made in rows:
        if made["parent"] is None:
            del made["parent"]
    cpu_sum = sum(r["cpuPercent"] for r in rows)
    cores = 8
    sessions_claude = [
        {"root": claude_root, "processes": [claude_root, claude_tool, claude_git]},
        {"root": claude_second, "processes": [claude_second]},
    ]
    agents = [
        {"id": "claude-code", "name": "Claude Code",
         "about": "Anthropic's coding agent, working in a terminal on the files of your projects.",
         "sessions": sessions_claude},
        {"id": "codex", "name": "Codex", "about": "OpenAI's coding agent for the terminal.",
         "sessions": [{"root": codex, "processes": [codex]}]},
    ]
    agent_cpu = sum(p["cpuPercent"] for a in agents for s in a["sessions"] for p in s["processes"])
    agent_memory = sum(p["memory"] for a in agents for s in a["sessions"] for p in s["processes"])
    share = min(agent_cpu / (100 * cores), 1)
    memory_total = 32 * GIB
    return {
        "rows": rows,
        "totals": {
            "date": START + 2 * i, "cpu": min(cpu_sum / (100 * cores), 1),
            "cpuUser": min((cpu_sum - 8) / (100 * cores), 1), "cpuSystem": 8 / (100 * cores),
            "memoryUsed": 14 * GIB + int(wave * 600 * MIB), "memoryTotal": memory_total,
            "compressed": 900 * MIB, "swapUsed": 256 * MIB, "pressure": "normal",
            "diskReadPerSecond": 2_400_000 * wave, "diskWrittenPerSecond": 800_000,
            "networkInPerSecond": 340_000 * wave, "networkOutPerSecond": 42_000,
            "processes": len(rows), "threads": sum(r["threads"] for r in rows),
        },
        "agents": {"agents": agents, "processorShare": share, "memory": agent_memory,
                   "memoryShare": agent_memory / memory_total,
                   "load": "heavy" if share >= 0.33 else "moderate" if share >= 0.1 else "light"},
    }


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("sandbox", help="the sandbox folder to write activity-samples.json into")
    folder = Path(parser.parse_args().sandbox)
    folder.mkdir(parents=True, exist_ok=True)
    samples = [reading(i) for i in range(12)]
    (folder / "activity-samples.json").write_text(json.dumps(samples, indent=2, sort_keys=True) + "\n")


if __name__ == "__main__":
    main()
