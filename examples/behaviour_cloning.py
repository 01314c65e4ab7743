"""Learns to drive level 1-1 from the built-in driver: demonstrations are collected on
a Dask cluster, a small policy is trained on them by behaviour cloning with PyTorch,
and its success rate is measured on held-out seeds.

    bash scripts/setup.sh --examples        # PyTorch from Debian
    PYTHONPATH=build/python /usr/bin/python3 examples/behaviour_cloning.py [--scheduler tcp://HOST:PORT]

Without `--scheduler` the demonstrations are collected on a local cluster of this
machine. Every start is moved a little from the level's own (`start_noise`), so the
held-out seeds start where no demonstration did.
"""

import argparse
import os
import time

# One BLAS thread: the network is small, and BLAS threads that wait for busy cores cost
# a hundred times the arithmetic (set before numpy and PyTorch load the library).
os.environ.setdefault("OPENBLAS_NUM_THREADS", "1")

import numpy as np  # noqa: E402
import torch  # noqa: E402
from torch import nn  # noqa: E402

import velmarsh  # noqa: E402

LEVEL = "1-1"
ENV = {"levels": [LEVEL], "rays": 16, "ray_length": 20.0, "start_noise": (1.0, 1.0, 10.0), "time_limit": 60.0}


def features(obs):
    """What the policy sees: the goal from the car's seat and the car's motion, all of order 1."""
    car, goal, rays = obs["car"], obs["goal"], obs["rays"]
    heading = np.arctan2(car[3], car[4])
    wanted = np.arctan2(goal[5], goal[6])
    turn = wanted - heading
    return np.concatenate([
        goal[3:5] / 20.0,
        [np.sin(turn), np.cos(turn), goal[7] / 180.0, goal[8]],
        car[5:8] / [10.0, 10.0, 1.0],
        [car[8]],
        rays / 20.0,
    ]).astype(np.float32)


def demonstrate(seed, noise=0.3, share=0.3):
    """One episode of the built-in driver: the features of the observations it acted on,
    its actions and whether it won. On a `share` of the steps its last action is taken
    again with noise instead: the driver then shows how to get back on its way, which a
    learner that strays needs to have seen (learning from noisy demonstrations)."""
    env = velmarsh.ParkingEnv(**ENV)
    rng = np.random.default_rng(seed)
    obs, _ = env.reset(seed=seed)
    xs, ys = [], []
    action = np.zeros(3, np.float32)
    while True:
        if xs and rng.random() < share:
            obs, _, terminated, truncated, info = env.step(np.clip(action + rng.normal(0, noise, 3), -1, 1))
        else:
            action, next_obs, _, terminated, truncated, info = env.driver_step()
            xs.append(features(obs))
            ys.append(action)
            obs = next_obs
        if terminated or truncated:
            return np.array(xs), np.array(ys, dtype=np.float32), bool(info["is_success"])


def collect(seeds, scheduler, noise, share):
    from distributed import Client, LocalCluster

    if scheduler:
        client = Client(scheduler)
    else:
        cluster = LocalCluster(n_workers=min(8, os.cpu_count() or 1), threads_per_worker=1, host="127.0.0.1",
                               dashboard_address=None)
        client = Client(cluster)
    try:
        return client.gather(client.map(demonstrate, seeds, noise=noise, share=share, pure=False))
    finally:
        client.close()
        if not scheduler:
            cluster.close()


def train(x, y, epochs, seed):
    torch.manual_seed(seed)
    model = nn.Sequential(nn.Linear(x.shape[1], 128), nn.Tanh(), nn.Linear(128, 128), nn.Tanh(),
                          nn.Linear(128, 3), nn.Tanh())
    optimiser = torch.optim.Adam(model.parameters(), lr=1e-3)
    data = torch.utils.data.TensorDataset(torch.from_numpy(x), torch.from_numpy(y))
    loader = torch.utils.data.DataLoader(data, batch_size=256, shuffle=True)
    for epoch in range(epochs):
        total = 0.0
        for xb, yb in loader:
            optimiser.zero_grad()
            loss = nn.functional.mse_loss(model(xb), yb)
            loss.backward()
            optimiser.step()
            total += loss.item() * len(xb)
        if epoch % 10 == 0 or epoch == epochs - 1:
            print(f"  epoch {epoch:3d}: loss {total / len(data):.4f}", flush=True)
    return model


def evaluate(model, seeds):
    env = velmarsh.ParkingEnv(**ENV)
    wins = 0
    with torch.no_grad():
        for seed in seeds:
            obs, _ = env.reset(seed=seed)
            while True:
                action = model(torch.from_numpy(features(obs))[None])[0].numpy()
                # The driver brakes fully or not at all; the regression's mean of the two would
                # hold the car (a little brake outweighs the engine at a standstill).
                action[2] = 1.0 if action[2] > 0.5 else 0.0
                obs, _, terminated, truncated, info = env.step(action)
                if terminated or truncated:
                    break
            wins += bool(info["is_success"])
            print(f"  seed {seed}: {'won' if info['is_success'] else 'crashed' if info['crashed'] else 'not won'}"
                  f" ({info['checkpoints_passed']}/{info['checkpoints']} checkpoints, {info['level_time']:.1f} s)",
                  flush=True)
    return wins


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--scheduler", help="a Dask scheduler, tcp://HOST:PORT (default: a local cluster)")
    parser.add_argument("--demonstrations", type=int, default=128)
    parser.add_argument("--held-out", type=int, default=20)
    parser.add_argument("--epochs", type=int, default=60)
    parser.add_argument("--noise", type=float, default=0.3, help="spread of the noise on the driver's actions")
    parser.add_argument("--share", type=float, default=0.3, help="share of the demonstration steps taken with noise")
    args = parser.parse_args()
    torch.set_num_threads(1)

    began = time.perf_counter()
    train_seeds = list(range(args.demonstrations))
    held_out = list(range(10_000, 10_000 + args.held_out))
    episodes = collect(train_seeds, args.scheduler, args.noise, args.share)
    kept = [(x, y) for x, y, won in episodes if won]
    x = np.concatenate([e[0] for e in kept])
    y = np.concatenate([e[1] for e in kept])
    print(f"{len(kept)} of {len(episodes)} demonstrations won; {len(x)} steps "
          f"({time.perf_counter() - began:.0f} s)", flush=True)
    model = train(x, y, args.epochs, seed=0)
    wins = evaluate(model, held_out)
    print(f"behaviour cloning on level {LEVEL}: {wins} of {len(held_out)} held-out seeds won "
          f"({100 * wins / len(held_out):.0f} %), {time.perf_counter() - began:.0f} s in all")


if __name__ == "__main__":
    main()
