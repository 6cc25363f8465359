"""Measures Orvane beside other tools, in one run, and prints a Markdown table.

    side_by_side.py BIN_FOLDER [MEASUREMENT...]

Rivals take turns round by round, so that a change in the machine's load meets them alike. Times are medians.
"""
import json
import os
import random
import re
import shutil
import statistics
import subprocess
import sys
import tempfile
import time
from pathlib import Path

BIN = Path(sys.argv[1]).resolve()
ORVANE = BIN / "orvane"
MB = 1_000_000
dice = random.Random(1)
WORDS = ["".join(dice.choices("abcdefghijklmnopqrstuvwxyz", k=dice.randint(2, 9))) for _ in range(5000)]


def line():
    return " ".join(dice.choices(WORDS, k=10)) + "\n"


def run(folder, *command, allowed=(0,)):
    """Runs a command to its end and gives the seconds it took."""
    start = time.perf_counter()
    done = subprocess.run(command, cwd=folder, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    seconds = time.perf_counter() - start
    if done.returncode not in allowed:
        sys.exit(f"{command} failed: {done.stderr.decode()}")
    return seconds


def race(rounds, *rivals):
    return [statistics.median(times) for times in zip(*([rival() for rival in rivals] for _ in range(rounds)))]


def report(work, ours, rival, theirs, goal, remark=""):
    verdict = "met" if ours <= goal * theirs else "**missed**"
    print(f"| {work} | {ours * 1000:.2f} ms{remark} | {rival} {theirs * 1000:.2f} ms | {ours / theirs:.2f} | {goal} | {verdict} |", flush=True)


def processes_started(folder, *command):
    with tempfile.NamedTemporaryFile("r") as trace:
        run(folder, "strace", "-fqq", "-e", "trace=execve", "-o", trace.name, *command)
        return f", {trace.read().count('execve(') - 1} processes started"


def documents(folder, count, folder_size=100):
    """Text documents of 10 KB, in folders of 100."""
    body = "".join(line() for _ in range(155))
    for number in range(count):
        path = folder / f"f{number // folder_size}" / f"d{number % folder_size}.txt"
        path.parent.mkdir(parents=True, exist_ok=True)
        path.write_text(line() + body)
    return folder


def edit(path):
    with open(path, "a") as document:
        document.write(line())


def orvane_project(stage, count, folder_size=100):
    os.environ["ORVANE_HOME"] = str(stage / f"home{count}")
    work = documents(stage / f"orvane{count}", count, folder_size)
    work.mkdir(exist_ok=True)
    run(work, ORVANE, "init", "--repository", stage / f"repository{count}")
    return work


def git_project(stage, count, name="git"):
    work = documents(stage / name, count)
    for command in (["init"], ["config", "user.name", "ann"], ["config", "user.email", "ann@orvane.invalid"],
                    ["add", "."], ["commit", "-m", "first"]):
        run(work, "git", *command)
    return work


def svn_project(stage, count):
    run(stage, "svnadmin", "create", "svnroot")
    run(stage, "svn", "checkout", (stage / "svnroot").as_uri(), "svn")
    work = documents(stage / "svn", count)
    for command in (["add", "--force", "."], ["commit", "-m", "first"], ["update"]):
        run(work, "svn", *command)
    return work


def one_file(stage):
    name = "f5/d50.txt"
    ours, git, svn = orvane_project(stage, 1000), git_project(stage, 1000), svn_project(stage, 1000)
    run(ours, ORVANE, "add", ".")

    def lock(work, program):
        seconds = run(work, program, "lock", name)
        run(work, program, "unlock", name)
        return seconds

    def commit(work, *command):
        edit(work / name)
        return run(work, *command, "-m", "edit", name)

    locks = race(31, lambda: lock(ours, ORVANE), lambda: lock(svn, "svn"))
    locked = processes_started(ours, ORVANE, "lock", name)
    run(ours, ORVANE, "unlock", name)
    commits = race(31, lambda: commit(ours, ORVANE, "checkin", "-l"), lambda: commit(git, "git", "commit"))
    edit(ours / name)
    started = processes_started(ours, ORVANE, "checkin", "-l", "-m", "edit", name)
    report("`checkin -l`, one file among 1,000", commits[0], "`git commit`", commits[1], 0.6, started)
    report("`lock`, one file among 1,000", locks[0], "`svn lock`", locks[1], 1, locked)


def many_files(stage):
    per_file = {}
    for count in (1000, 10000):
        ours = orvane_project(stage, count)
        added = run(ours, ORVANE, "add", ".")
        per_file[count] = added / count, run(ours, ORVANE, "status") / count
    svn = svn_project(stage, 10000)
    times = race(5, lambda: run(ours, ORVANE, "status"), lambda: run(svn, "svn", "status", "-u"))
    report("`status`, 10,000 unchanged files", times[0], "`svn status -u`", times[1], 1, processes_started(ours, ORVANE, "status"))
    for work, large, small in zip(("`add`", "first `status`"), per_file[10000], per_file[1000]):
        report(f"{work}, per file of 10,000", large, "of 1,000:", small, 1.5)


def projects(stage):
    """Whole projects added in one command, beside git adding and committing the same documents."""
    for count, folder_size, rounds, label in ((10000, 100, 3, "10,000 documents in folders of 100"),
                                             (2000, 2000, 3, "2,000 documents in one folder")):
        times = ([], [])
        for round in range(rounds):
            ours = orvane_project(stage / f"add{count}-{round}", count, folder_size)
            git = documents(stage / f"git{count}-{round}", count, folder_size)
            for command in (["init", "-q"], ["config", "user.name", "ann"], ["config", "user.email", "ann@orvane.invalid"]):
                run(git, "git", *command)
            times[0].append(run(ours, ORVANE, "add", "."))
            times[1].append(run(git, "sh", "-c", "git add -A && git commit -q -m first"))
        ours_time, git_time = (statistics.median(each) for each in times)
        print(f"| `add`, {label} | {ours_time:.2f} s | `git add -A && git commit` {git_time:.2f} s "
              f"| {ours_time / git_time:.2f} | 1.5 | {'met' if ours_time <= 1.5 * git_time else '**missed**'} |", flush=True)


def history(stage):
    ours = orvane_project(stage, 1)
    name = "f0/d0.txt"
    run(ours, ORVANE, "add", name)
    archive = next((stage / "repository1").rglob("d0.txt,v"))
    run(stage, "rcs", "co", "-l", archive, "d0.txt")
    for number in range(1999):
        edit(stage / "d0.txt")
        run(stage, "rcs", "ci", "-l", f"-mEdit {number}", archive, "d0.txt")
    times = race(15, lambda: run(ours, ORVANE, "log", name), lambda: run(stage, "rcs", "log", archive))
    report("`log` of 2,000 revisions", times[0], "`rcs log`", times[1], 3)


def engine(stage, name, old, new):
    (stage / "old").write_bytes(old)
    (stage / "new").write_bytes(new)
    output = subprocess.check_output([BIN / "engines", name, "old", "new", "--benchmark_format=json"], cwd=stage)
    return json.loads(output)["benchmarks"][0]["real_time"]


def differ(stage):
    old = [line() for _ in range(100_000)]
    new = [line() if dice.random() < 0.01 else text for text in old]
    times = race(5, lambda: engine(stage, "diff", "".join(old).encode(), "".join(new).encode()),
                 lambda: run(stage, "diff", "-b", "old", "new", allowed=(1,)))
    report("line differ, 100,000 lines, 1% changed", times[0], "`diff -b`", times[1], 1.5)


def scattered(data):
    edited = bytearray(data)
    for _ in range(100):
        at = dice.randrange(len(edited))
        edited[at:at + dice.randrange(40)] = dice.randbytes(dice.randrange(40))
    return bytes(edited)


def delta(stage):
    noise = dice.randbytes(MB)
    edited = scattered(noise)
    times = race(5, lambda: engine(stage, "delta", noise, edited), lambda: run(stage, "xdelta3", "-f", "-e", "-s", "old", "new", "delta"))
    report("delta of 1 MB with scattered edits", times[0], "`xdelta3`", times[1], 2)

    awkward = {
        "zeros": bytes(MB),
        "sorted": bytes(sorted(noise)),
        "repetitive": (noise[:1000] * 1000),
        "two letters": bytes(byte & 1 for byte in noise),
        "text": "".join(line() for _ in range(16_000)).encode()[:MB],
    }
    seconds = {name: engine(stage, "delta", data, scattered(data)) for name, data in awkward.items()}
    seconds["one pair repeated"] = engine(stage, "delta", scattered(b"a\0" * (MB // 2)), b"a\0" * (MB // 2))
    seconds["unrelated"] = engine(stage, "delta", noise, dice.randbytes(MB))
    worst = max(seconds, key=seconds.get)
    report(f"the slowest of {len(seconds)} awkward deltas ({worst})", seconds[worst], "the row above:", times[0], 20)


def memory(stage):
    ours = orvane_project(stage, 0)

    def write_film():
        with open(ours / "film.avi", "wb") as film:
            for _ in range(500):
                film.write(os.urandom(MB))

    def peak(*command):
        run(ours, "/usr/bin/time", "-f", "%M", "-o", stage / "peak", ORVANE, *command, "film.avi")
        return int(re.search(r"\d+", (stage / "peak").read_text())[0]) * 1024 / MB

    write_film()
    peaks = [peak("add"), peak("lock")]
    write_film()
    peaks += [peak("checkin"), peak("checkout", "-r", "1.0", "-o", stage / "old.avi")]
    verdict = "met" if max(peaks) < 100 else "**missed**"
    print(f"| peak memory, 500 MB binary in and out | {max(peaks):.0f} MB | | | 100 MB | {verdict} |")


class Workstation:
    """A second workstation of a project: its own Orvane home and an empty work folder, joined to the repository."""

    def __init__(self, stage, project, name):
        self.home, self.work = stage / f"{name}-home", stage / name / project
        self.repository, self.project = stage / f"repository{project.removeprefix('orvane')}", project

    def join(self):
        """Gives the seconds of the `init` alone."""
        for each in (self.home, self.work.parent):
            subprocess.run(["rm", "-rf", each], check=True)
        self.work.mkdir(parents=True)
        os.environ["ORVANE_HOME"] = str(self.home)
        return run(self.work, ORVANE, "init", "--repository", self.repository, "--project", self.project)

    def __call__(self, *command):
        os.environ["ORVANE_HOME"] = str(self.home)
        return run(self.work, ORVANE, *command)


def copy_folders(root, copies):
    """Each folder below `root` again under the names that follow: f0 becomes f100, f200 ... as well."""
    folders = sorted((each for each in root.iterdir() if re.fullmatch(r"f\d+", each.name)), key=lambda each: int(each.name[1:]))
    for copy in range(1, copies):
        for folder in folders:
            subprocess.run(["cp", "-r", folder, root / f"f{int(folder.name[1:]) + copy * len(folders)}"], check=True)


def clone(source, target):
    subprocess.run(["rm", "-rf", target], check=True)
    return run(source.parent, "git", "clone", "-q", source, target)


def whole_projects(stage):
    """A project checked out on a second workstation, and the status of all its files, beside git."""
    for count in (2000, 10000):
        ours, git = orvane_project(stage, count), git_project(stage, count, f"git{count}")
        run(ours, ORVANE, "add", ".")
        other = Workstation(stage, ours.name, f"second{count}")
        statuses = []

        def check_out():
            other.join()
            seconds = other("checkout", ".")
            statuses.append((other("status"), other("status")))
            return seconds

        rounds = 5 if count == 2000 else 3
        times = race(rounds, check_out, lambda: clone(git, stage / f"clone{count}"))
        report(f"`checkout` of {count:,} files on a second workstation", times[0], "`git clone`", times[1], 3)
        first, second = (statistics.median(each) for each in zip(*statuses))
        report(f"the first `status` after it, {count:,} files", first, "the second:", second, 1.5)
    status_beside_git(stage, other, stage / "clone10000", 10000)

    # 100,000 documents: the archives and the git repository of 10,000 again under other folder names.
    copy_folders(next((stage / "repository10000").rglob("f0")).parent, 10)
    copy_folders(git, 10)
    for command in (["add", "."], ["commit", "-qm", "more"]):
        run(git, "git", *command)
    other.join()
    other("checkout", ".")
    clone(git, stage / "clone100000")
    status_beside_git(stage, other, stage / "clone100000", 100000)


def status_beside_git(stage, other, clone_, count):
    other("status")
    run(clone_, "git", "status")
    times = race(5, lambda: other("status"), lambda: run(clone_, "git", "status"))
    report(f"`status`, {count:,} unchanged files", times[0], "`git status`", times[1], 1.5)


def neighbours(stage):
    """Work on one document costs the same in a folder of 20,000 as in one of 100."""
    one_among_many(stage, "f0", "a folder", "in one of 100:")


def top_folder(stage):
    """The same in the project's top folder, whose archive folder also holds the project's own files."""
    one_among_many(stage, "", "the top folder", "in a top folder of 100:")


def one_among_many(stage, folder, where, small_label):
    name = f"{folder}/d50.txt" if folder else "d50.txt"
    projects = {}
    for count in (100, 20000):
        os.environ["ORVANE_HOME"] = str(stage / f"home-of-{count}")
        ours = stage / f"neighbours{count}"
        documents(ours, 100)
        if not folder:
            for each in (ours / "f0").iterdir():
                each.rename(ours / each.name)
            (ours / "f0").rmdir()
        run(ours, ORVANE, "init", "--repository", stage / f"repository-of-{count}")
        run(ours, ORVANE, "add", ".")
        # The other documents of the large folder are copies, archives and all, which the first status takes up.
        archives = next((stage / f"repository-of-{count}").rglob("d0.txt,v")).parent
        for number in range(100, count):
            shutil.copy(archives / f"d{number % 100}.txt,v", archives / f"d{number}.txt,v")
            shutil.copy(ours / folder / f"d{number % 100}.txt", ours / folder / f"d{number}.txt")
        run(ours, ORVANE, "status")
        projects[count] = ours

    def commit(count):
        os.environ["ORVANE_HOME"] = str(stage / f"home-of-{count}")
        edit(projects[count] / name)
        return run(projects[count], ORVANE, "checkin", "-l", "-m", "edit", name)

    def lock(count):
        os.environ["ORVANE_HOME"] = str(stage / f"home-of-{count}")
        seconds = run(projects[count], ORVANE, "lock", name)
        run(projects[count], ORVANE, "unlock", name)
        return seconds

    for work, action in (("`checkin -l`", commit), ("`lock`", lock)):
        large, small = race(15, lambda: action(20000), lambda: action(100))
        report(f"{work} of one file in {where} of 20,000", large, small_label, small, 1.3)
        for count, ours in projects.items():
            os.environ["ORVANE_HOME"] = str(stage / f"home-of-{count}")
            run(ours, ORVANE, "unlock", name)


def join(stage):
    """A second workstation joins a project of 1,000 documents, beside a Subversion working copy made without files."""
    ours = orvane_project(stage, 1000)
    run(ours, ORVANE, "add", ".")
    svn_project(stage, 1000)
    other = Workstation(stage, ours.name, "second1000")

    def empty_checkout():
        subprocess.run(["rm", "-rf", stage / "svn-empty"], check=True)
        return run(stage, "svn", "checkout", "-q", "--depth", "empty", (stage / "svnroot").as_uri(), "svn-empty")

    times = race(15, lambda: other.join(), empty_checkout)
    report("`init` joining a project of 1,000 files on a second workstation", times[0],
           "`svn checkout --depth empty`", times[1], 3)


def diff_command(stage):
    """`orvane diff -r -r` as a whole command, beside `diff -b` of the two texts."""
    ours = orvane_project(stage, 0)
    old = [line() for _ in range(100_000)]
    new = [line() if dice.random() < 0.01 else text for text in old]
    (ours / "long.txt").write_text("".join(old))
    run(ours, ORVANE, "add", "long.txt")
    run(ours, ORVANE, "lock", "long.txt")
    (ours / "long.txt").write_text("".join(new))
    run(ours, ORVANE, "checkin", "-m", "edit", "long.txt")
    (stage / "old").write_text("".join(old))
    (stage / "new").write_text("".join(new))
    times = race(9, lambda: run(ours, ORVANE, "diff", "-r", "1.0", "-r", "1.1", "long.txt", allowed=(0, 1)),
                 lambda: run(stage, "diff", "-b", "old", "new", allowed=(1,)))
    report("`diff -r 1.0 -r 1.1`, 100,000 lines, 1% changed", times[0], "`diff -b`", times[1], 1.2)


def add_one_folder(stage):
    """The listing part of add in one large folder: the calls to `stat` per file do not grow with the folder."""
    calls = {}
    for count in (200, 2000):
        ours = orvane_project(stage, count, folder_size=count)
        with tempfile.NamedTemporaryFile("r") as trace:
            run(ours, "strace", "-fqq", "-e", "trace=stat,lstat,newfstatat,statx", "-o", trace.name, ORVANE, "add", ".")
            calls[count] = sum(1 for _ in trace) / count
    verdict = "met" if calls[2000] <= 1.2 * calls[200] else "**missed**"
    print(f"| `stat` calls per file of `add`, 2,000 in one folder | {calls[2000]:.1f} | of 200: {calls[200]:.1f} | "
          f"{calls[2000] / calls[200]:.2f} | 1.2 | {verdict} |", flush=True)


MEASUREMENTS = {each.__name__: each for each in (one_file, many_files, projects, history, differ, delta, memory,
                                                    whole_projects, neighbours, top_folder, join, diff_command,
                                                    add_one_folder)}

print("| Work | Orvane | Beside | Ratio | At most | |\n|---|---|---|---|---|---|")
for chosen in sys.argv[2:] or MEASUREMENTS:
    with tempfile.TemporaryDirectory() as folder:
        os.environ.update(HOME=folder, LOGNAME="ann", ORVANE_HOME=folder + "/home")
        MEASUREMENTS[chosen](Path(folder))
