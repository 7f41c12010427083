#!/usr/bin/env python3
"""Writes the campaign: content/pak/main.ini and the level files of every mode.

Run from the repository root (or anywhere: paths are relative to this file).
The output is committed; run again after changing the tables below. The
choice of goods is seeded, so the same tables always give the same files.
"""
import math
import os
import random

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content", "pak")

CHAPTER_SIZES = [5, 5, 5, 4, 5, 5, 4, 5]  # 38 levels
BONUS_CHAPTERS = range(1, 7)  # the bonus round knows chapters 1 to 6

DESCRIPTIONS = [
    "Welcome to the farm! Pick the flowers and take them to the barn.",
    "Well done! A few more neighbours would like flowers and oranges.",
    "Wheat seeds are in the shop now. The miller's family is hungry.",
    "Keep the barn busy: flowers, oranges and wheat for everyone.",
    "The village fair is coming. Fill every order before the bell rings.",
    "A sheep has joined the farm. Shear her and sell the wool.",
    "The summer is dry: your plots need water from the well now.",
    "Peacocks drop fine feathers. Keep them watered and happy.",
    "Rodents are about! Buy a broom to chase them off your crops.",
    "Your first spell is ready. Use magic when time runs short.",
    "The sweater maker knits wool and a flower into a warm sweater.",
    "Winter is near and everybody wants something warm to wear.",
    "A cow! Feed her wheat and she gives fresh milk.",
    "Corn grows tall in the east field. Plant some today.",
    "A second spell is in your book. Busy days ahead!",
    "A stray cat moved into the barn. She hunts the rodents for you.",
    "Chickens lay eggs when they are fed with corn.",
    "The bakery down the road needs eggs and milk, and lots of them.",
    "Sweet strawberries are ready for planting.",
    "The pie maker bakes strawberries, wheat, milk and eggs into a pie.",
    "Pies sell well at the market. The village wants more.",
    "Watermelons take their time, but customers love them.",
    "A long queue at the farm gate. Keep your head and your crops.",
    "The harvest festival! Every machine will be working today.",
    "The ice-cream maker is here. Collect the ice cream before it melts!",
    "A hot week. Ice cream, milk and watermelons for everybody.",
    "A new spell is ready to help the busy farmer.",
    "The town sends its biggest orders yet.",
    "Rodents in every field. Keep the broom and the cat close.",
    "The magic cauldron turns two goods into one big product.",
    "Big products earn more. The customers know it too.",
    "The fifth spell is in your book. Use it wisely.",
    "The county fair wants the finest goods on the farm.",
    "The last chapter. Every spell is yours now.",
    "Orders from the whole valley. Plan your fields well.",
    "The farm is famous. Customers come from far away.",
    "One more busy day before the grand finale.",
    "The grand finale: show the valley what Zindle Farm can do!",
]

CODES = {1: "FL", 2: "OR", 3: "ST", 4: "WA", 5: "WH", 6: "CO", 7: "FE",
         8: "MI", 9: "WO", 10: "EG", 11: "PI", 12: "SW", 13: "IC"}
# Seconds of farm work for one unit, roughly.
EFFORT = {1: 6, 2: 10, 5: 10, 6: 12, 3: 13, 4: 16, 9: 12, 7: 14, 8: 16, 10: 18, 12: 28, 11: 45, 13: 32}
CROP_PRODUCT = {1: 1, 2: 2, 3: 5, 4: 6, 5: 3, 6: 4}

# The first level of relaxed and normal mode is the lesson: one flower from the
# starting plot, three from the two plots sown next, then three oranges from
# the plots the player digs; its steps count these.
TUTORIAL_CUSTOMERS = [(1, [(1, 1)]), (2, [(1, 3)]), (3, [(2, 3)])]  # (portrait, [(code, count)])
# Expert and extra mode have no lesson: their first level asks flowers only.
FIRST_LEVEL_FLOWERS = [(1, [(1, 2)]), (2, [(1, 2)]), (3, [(1, 2)])]


def reached(c, l, row_c, row_l):
    return c > row_c or (c == row_c and l >= row_l)


def available(c, l):
    """Product codes the player can make at chapter c, level l."""
    crops = 2
    for (rc, rl), n in [((1, 3), 3), ((3, 4), 4), ((4, 4), 5), ((5, 3), 6)]:
        if reached(c, l, rc, rl):
            crops = n
    animals = 0
    for (rc, rl), n in [((2, 1), 1), ((2, 3), 2), ((3, 3), 3), ((4, 2), 4)]:
        if reached(c, l, rc, rl):
            animals = n
    makers = 0
    for (rc, rl), n in [((2, 3), 1), ((2, 4), 3), ((3, 1), 4), ((5, 1), 5), ((6, 1), 6), ((7, 1), 7)]:
        if reached(c, l, rc, rl):
            makers = n
    goods = {CROP_PRODUCT[n] for n in range(1, crops + 1)}
    goods |= {9, 7, 8, 10}.intersection([9, 7, 8, 10][:animals])
    if makers >= 4:
        goods.add(12)
    if makers >= 5:
        goods.add(11)
    if makers >= 6:
        goods.add(13)
    if makers >= 7:
        goods |= {100 + g for g in list(goods)}
    return goods


def levels():
    n = 0
    for c, size in enumerate(CHAPTER_SIZES, start=1):
        for l in range(1, size + 1):
            n += 1
            yield n, c, l


def effort(code):
    return EFFORT[code % 100] * (2 if code > 100 else 1) + (8 if code > 100 else 0)


def target_effort(i):
    return 60 * 1.055 ** (i - 1)


def round_up(v, step):
    return int(math.ceil(v / step) * step)


def pick_goods(rng, pool, weights, k):
    chosen = []
    pool, weights = list(pool), list(weights)
    for _ in range(min(k, len(pool))):
        g = rng.choices(pool, weights)[0]
        j = pool.index(g)
        del pool[j], weights[j]
        chosen.append(g)
    return chosen


def normal_order(i, c, l, prev_goods):
    """Customers of the normal mode: [(portrait, [(code, count)])]."""
    if i == 1:
        return [(p, list(lines)) for p, lines in TUTORIAL_CUSTOMERS]
    rng = random.Random(7919 * i)
    goods = sorted(available(c, l))
    chapter_new = available(c, l) - available(c, 1) if l > 1 else available(c, 1) - (
        available(c - 1, CHAPTER_SIZES[c - 2]) if c > 1 else set())
    # Goods new at this level are asked for at least once; big products come
    # in bit by bit instead, all thirteen at once would be too much.
    new = {g for g in goods if g not in prev_goods and g < 100}
    weights = []
    for g in goods:
        w = 1.0
        if g in new:
            w = 6.0
        elif g in chapter_new:
            w = 2.0
        weights.append(w)
    customers = min(3 + (i - 1) // 4, 12)
    order, portrait = [], rng.randrange(13)
    for _ in range(customers):
        portrait = (portrait + rng.randrange(1, 13)) % 13
        lines = rng.choice([1, 2, 2, 3])
        order.append((portrait + 1, [[g, 1] for g in pick_goods(rng, goods, weights, lines)]))
    asked = {g for _, lines in order for g, _ in lines}
    for k, g in enumerate(sorted(new - asked)):
        order[k % len(order)][1].append([g, 1])
    # Too much for the level: drop second and third lines, then whole customers,
    # but never a good asked for the first time.
    def total():
        return sum(effort(g) * n for _, lines in order for g, n in lines)
    while total() > target_effort(i) * 1.1:
        spare = [(k, j) for k, (_, lines) in enumerate(order) for j, (g, _) in enumerate(lines)
                 if len(lines) > 1 and g not in new]
        if spare:
            k, j = max(spare, key=lambda kj: (effort(order[kj[0]][1][kj[1]][0]), kj))
            del order[k][1][j]
        elif len(order) > 3 and not any(g in new for g, _ in order[-1][1]):
            order.pop()
        else:
            break
    while total() < target_effort(i):
        lines = [ln for _, ls in order for ln in ls if ln[1] < 6]
        if not lines:
            break
        ln = min(lines, key=lambda x: (x[1], rng.random()))
        ln[1] += 1
    return [(p, [tuple(ln) for ln in lines]) for p, lines in order]


# prefix: (count factor, time factor, payment factor, extra rodents). The
# chains of milk, eggs and pies run on fixed growing and eating times, so the
# harder modes ask more goods rather than cut much time: with four fifths of
# normal's time the scripted player lost expert's first pie level (020) in
# every try, and extra's 009 at seven tenths.
MODES = {
    "r": (0.75, 1.5, 1.0, -1),
    "": (1.0, 1.0, 1.0, 0),
    "e": (1.25, 0.9, 1.3, 1),
    "x": (1.5, 0.85, 1.5, 2),
}


def scaled_order(order, factor, prefix, i):
    """The normal order with about factor times its units, same customers."""
    if i == 1 and prefix in ("r", ""):
        return order  # the tutorial's own order
    if i == 1:
        order = [(p, list(lines)) for p, lines in FIRST_LEVEL_FLOWERS]
    out = [(p, [list(ln) for ln in lines]) for p, lines in order]
    lines = [ln for _, ls in out for ln in ls]
    units = sum(n for _, n in lines)
    wanted = max(len(out) if factor < 1 else len(lines), round(units * factor))
    k = 0
    while units < wanted:  # more units, spread over the smallest lines first
        ln = min(lines, key=lambda x: (x[1], (lines.index(x) - k) % len(lines)))
        ln[1] += 1
        units += 1
        k += 1
    while units > wanted:  # fewer units: from the biggest lines, then extra lines go
        ln = max(lines, key=lambda x: (x[1], -lines.index(x)))
        if ln[1] > 1:
            ln[1] -= 1
            units -= 1
            continue
        extra = [(k, j) for k, (_, ls) in enumerate(out) for j in range(1, len(ls))]
        if not extra:
            break
        k, j = max(extra, key=lambda kj: (effort(out[kj[0]][1][kj[1]][0]), kj))
        units -= out[k][1][j][1]
        lines.remove(out[k][1][j])
        del out[k][1][j]
    return [(p, [tuple(ln) for ln in ls]) for p, ls in out]


def order_effort(order):
    return sum(effort(g) * n for _, lines in order for g, n in lines)


def rodents(c, l, extra, time_limit):
    if not reached(c, l, 2, 4):
        return []
    n = {2: 1, 3: 2, 4: 2, 5: 3, 6: 3, 7: 4, 8: 5}[c] + extra
    n = max(0, min(n, 25))
    latest = time_limit * 1000 * 3 // 4
    out = []
    for k in range(n):
        lo = 15000 + k * (latest - 15000) // max(n, 1)
        hi = min(latest, lo + 30000)
        out.append((lo, max(hi, lo)))
    return out


def with_line_break(text):
    if len(text) <= 40:
        return text
    mid = len(text) // 2
    spaces = [k for k, ch in enumerate(text) if ch == " "]
    cut = min(spaces, key=lambda k: abs(k - mid))
    return text[:cut] + "\\n" + text[cut + 1:]


def main():
    os.makedirs(OUT, exist_ok=True)
    normal = {}
    prev_goods = set()
    normal_time, normal_pay = {}, {}
    last_time = 0
    for i, c, l in levels():
        order = normal_order(i, c, l, prev_goods)
        prev_goods = available(c, l)
        normal[i] = order
        t = round_up(60 + 1.5 * max(target_effort(i), order_effort(order)), 10)
        last_time = max(last_time, t)
        normal_time[i] = last_time
        normal_pay[i] = round_up(500 * 1.07 ** (i - 1), 50)

    main_ini = ["V1"]
    for i, c, l in levels():
        if l == 1:
            if c == 1 or c >= 3:
                main_ini.append("COMIC=%d" % c)
            main_ini.append("MAP=%d" % c)
        if c == 1 and l == 3:
            main_ini.append("COMIC=2")  # after the two tutorial levels
        main_ini.append("LEVEL=%03d" % i)
        if l == CHAPTER_SIZES[c - 1] and c in BONUS_CHAPTERS:
            main_ini.append("BONUS=%d" % c)
    main_ini += ["COMIC=9", "END"]
    with open(os.path.join(OUT, "main.ini"), "w", newline="\n") as f:
        f.write("\n".join(main_ini) + "\n")

    for prefix, (count_f, time_f, pay_f, extra_rodents) in MODES.items():
        for i, c, l in levels():
            order = scaled_order(normal[i], count_f, prefix, i)
            time_limit = round_up(normal_time[i] * time_f, 10)
            pay = round_up(normal_pay[i] * pay_f, 50)
            lines = [
                "LEVELNUMBER=%d" % l,
                "CHAPTERNUMBER=%d" % c,
                "TIMELIMIT=%d" % time_limit,
                "PAYMENTSCORE=%d" % pay,
                "DESCRIPTIONTEXT=" + with_line_break(DESCRIPTIONS[i - 1]),
            ]
            for k, (lo, hi) in enumerate(rodents(c, l, extra_rodents, time_limit), start=1):
                lines.append("RODENT%d=%d,%d" % (k, lo, hi))
            for k, (portrait, goods) in enumerate(order, start=1):
                parts = ["%d-%s%s" % (n, "B" if g > 100 else "", CODES[g % 100]) for g, n in goods]
                lines.append("CUSTOMER%d=%d,%s" % (k, portrait, ",".join(parts)))
            name = "%s%03d.ini" % (prefix, i)
            with open(os.path.join(OUT, name), "w", newline="\n") as f:
                f.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
