"""Environment steps per second of the Python package, as a learner feels them:
whole `step` calls with the default (kinematic) observation and uniformly random
actions on level 1-1, episodes ending and starting again included.

    PYTHONPATH=build/python /usr/bin/python3 bench/env_steps.py [--steps N] [--repeats R]

Prints, each as the median and the best of the repeats: one env on one core; a
`VectorEnv` of 8 stepped in turn on one core; one env per core, each in a process of
its own pinned to its core; a `VectorEnv` with one game per core on as many threads;
and the time of a seeded reset. The machine's load is printed
with them: other work on the machine lowers the figures.
"""

import argparse
import multiprocessing
import os
import statistics
import time

import numpy as np

import velmarsh


def pinned(cores):
    os.sched_setaffinity(0, cores)


def one_env(steps, actions):
    env = velmarsh.ParkingEnv()
    env.reset(seed=1)
    began = time.perf_counter()
    for i in range(steps):
        _, _, terminated, truncated, _ = env.step(actions[i % len(actions)])
        if terminated or truncated:
            env.reset()
    return steps / (time.perf_counter() - began)


def vector(n, threads, steps, actions):
    env = velmarsh.VectorEnv(n, threads=threads)
    env.reset(seed=1)
    rounds = max(1, steps // n)
    began = time.perf_counter()
    for i in range(rounds):
        at = (i * n) % (len(actions) - n)
        env.step(actions[at:at + n])
    rate = rounds * n / (time.perf_counter() - began)
    env.close()
    return rate


def one_env_on_core(job):
    core, steps = job
    pinned({core})
    return one_env(steps, np.random.default_rng(core).uniform(-1, 1, (50_000, 3)).astype(np.float32))


def one_per_core(cores, steps):
    """The summed rate of one env per core, each in its own process."""
    with multiprocessing.get_context("spawn").Pool(len(cores)) as pool:
        return sum(pool.map(one_env_on_core, [(c, steps) for c in cores]))


def reset_ms(count):
    env = velmarsh.ParkingEnv()
    times = []
    for seed in range(count):
        began = time.perf_counter()
        env.reset(seed=seed)
        times.append((time.perf_counter() - began) * 1e3)
    return times


def report(name, rates, unit="env steps/s"):
    print(f"{name:<34} median {statistics.median(rates):9,.0f}  best {max(rates):9,.0f} {unit}", flush=True)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--steps", type=int, default=20000, help="env steps per repeat")
    parser.add_argument("--repeats", type=int, default=5)
    args = parser.parse_args()
    actions = np.random.default_rng(0).uniform(-1, 1, (50_000, 3)).astype(np.float32)
    every_core = sorted(os.sched_getaffinity(0))
    cores = len(every_core)
    print(f"level 1-1, 3 frames of 1/60 s a step, random actions; {cores} cores, load average "
          + " ".join(f"{v:.1f}" for v in os.getloadavg()), flush=True)

    pinned({every_core[0]})
    report("1 env, 1 core", [one_env(args.steps, actions) for _ in range(args.repeats)])
    report("vector of 8 in turn, 1 core", [vector(8, 1, args.steps, actions) for _ in range(args.repeats)])
    times = reset_ms(50)
    print(f"{'seeded reset, 1 core':<34} median {statistics.median(times):9.2f}  best {min(times):9.2f} ms", flush=True)
    pinned(set(every_core))
    rates = [one_per_core(every_core, args.steps) for _ in range(args.repeats)]
    report(f"1 env per core, {cores} processes", rates)
    report("  the same, per core", [r / cores for r in rates])
    rates = [vector(cores, cores, args.steps * 2, actions) for _ in range(args.repeats)]
    report(f"vector of {cores} on {cores} threads", rates)
    report("  the same, per core", [r / cores for r in rates])


if __name__ == "__main__":
    main()
