"""Rounds of sides measured from outside: each round runs every side once, starting with the
next side each time; a ratio to each yardstick is taken within each round, and the medians of
the times and of those ratios are what is reported, beside the ratio of every round."""
import statistics


def rounds(sides, count):
    """sides: name -> callable returning (seconds, peak kilobytes); the first is measured.
    Returns name -> median seconds, name -> median kilobytes, name -> median of the measured
    side's per-round ratio to that side, and name -> those per-round ratios."""
    names = list(sides)
    seconds = {name: [] for name in names}
    kilobytes = {name: [] for name in names}
    ratios = {name: [] for name in names[1:]}
    for round_ in range(count):
        times = {}
        for k in range(len(names)):
            name = names[(round_ + k) % len(names)]
            times[name], memory = sides[name]()
            seconds[name].append(times[name])
            kilobytes[name].append(memory)
        for name in names[1:]:
            ratios[name].append(times[names[0]] / times[name])
    median = statistics.median
    return ({n: median(v) for n, v in seconds.items()},
            {n: median(v) for n, v in kilobytes.items()},
            {n: median(v) for n, v in ratios.items()}, ratios)


def per_round(ratios):
    """The ratio of every round, in the order the rounds ran."""
    return "rounds " + " ".join(f"{r:.2f}" for r in ratios)
