#!/usr/bin/env python3
"""Writes the comic strip scripts content/pak/comic1.dat ... comic10.dat (nine
for the campaign, the tenth an epilogue for the trophy room) and their bubble texts, content/pak/comicstrip.txt.

The output is committed; run again after changing the strips below. Each
bubble gets its voice-over "comicN_K.ogg", spoken at build time.
"""
import os

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content", "pak")

class Strip:
    def __init__(self, n):
        self.n = n; self.lines = []; self.texts = []; self.bubble = 0
    def scene(self, name, length, talkstart=1000, borders=None, scroll=None):
        self.lines.append(f"SCENENAME={name}")
        self.lines.append(f"SCENELENGTH={length}")
        if borders: self.lines.append(f"BORDERS={borders}")
        if scroll: self.lines.append(f"SCENESCROLLANIMATION={scroll}")
        self.lines.append(f"TALKSTART={talkstart}")
    def obj(self, name, image="", x=512, y=384, phases="0-#SL#", scale="1", cycle=0, move=(-1, 0, 0),
            fadein=-1, fadeout=-1, anim="", soundphase=-1, sound="", add=0):
        f = [name, "0", image, scale, str(x), str(y), phases, str(cycle), str(move[0]), str(move[1]), str(move[2]),
             str(fadein), str(fadeout), anim, str(soundphase), sound, str(add)]
        self.lines.append("OBJECT=" + ",".join(f))
    def say(self, mouth, fx, fy, text, bx=None, by=135, arrow=None, arrowpos=None, add=300, font=1, width=100,
            lines=None):
        """A mouth that moves while its bubble shows; the bubble queues after the last one and
        sits above the speaker's head, its arrow pointing down at it."""
        self.bubble += 1
        k = self.bubble
        key = f"Comic {self.n} Bubble {k}"
        self.texts.append((key, text))
        rows = text.split("\n")
        lines = lines or len(rows)
        w = 13 * max(len(r) for r in rows) + 10  # about the width Font25 measures
        if arrow is None:
            arrow = 1 if fx > 512 else 0
        if bx is None:
            bx = fx - w + 70 if arrow == 1 else fx - 60
            bx = max(20, min(bx, 1000 - w))
        if arrowpos is None:
            arrowpos = max(1, round((fx - bx - (6 if arrow == 1 else 0)) / 6))
        ph = "#CP#-300-2000-3000"
        if mouth:
            self.obj(mouth, "", fx, fy, ph, add=add)
            add = 0
        f = ["BUBBLE", "0", "", "1", str(bx), str(by), ph, "0", "-1", "0", "0", "-1", "-1", "", "-1", "", str(add),
             key, str(font), str(arrow), str(arrowpos), str(width), str(lines), f"comic{self.n}_{k}.ogg"]
        self.lines.append("OBJECT=" + ",".join(f))
    def caption(self, text, x, y, add=300):
        self.bubble += 1
        k = self.bubble
        key = f"Comic {self.n} Bubble {k}"
        self.texts.append((key, text))
        f = ["CAPTION", "0", "", "1", str(x), str(y), "#CP#-300-2000-3000", "0", "-1", "0", "0", "-1", "-1", "", "-1",
             "", str(add), key, "1", "-1", "0", "0", "1", f"comic{self.n}_{k}.ogg"]
        self.lines.append("OBJECT=" + ",".join(f))
    def write(self):
        with open(os.path.join(OUT, f"comic{self.n}.dat"), "w") as fh:
            fh.write("\n".join(self.lines) + "\n")

HERO = ("comicplayer1", "MOUTHM1")
strips = []

# 1: dawn over the hills; the parents hand her the farm.
s = Strip(1)
s.scene("Dawn", 9000, talkstart=1500, scroll="0,110,0,-100,500,7500")
s.obj("HILLS", "comicbackhills1", 512, 384, "0-#SL#", scale="1.3")
s.obj("BIRDSONG", "", 512, 384, "0-8000", soundphase=1, sound="comicnature1")
s.obj("BIRDS", "", -100, 300, "0-8000", move=(1, 1150, 180), anim="ANIMBIRDFLYING.PNG")
s.caption("Morning comes to the valley.", 512, 560)
s.scene("Farmhouse", 19500, borders="0,1")
s.obj("HOUSEBACKGROUND", "comicbackhouse1", 512, 384)
s.obj("BIRDS", "", 1100, 60, "0-9000-#SL#", move=(1, -150, 90), anim="ANIMBIRDFLYING.PNG")
s.obj("FATHER", "comicfather1", 760, 450, "0-600-#SL#", fadein=1)
s.obj("MOTHER", "comicmother1", 520, 450, "0-600-#SL#", fadein=1)
s.obj("HEROINE", "comicplayer1", 250, 450)
s.say("FATHERMOUTHF1", 760, 450, "Good morning! Today is a big day.")
s.say("MOTHERMOUTHO1", 520, 450, "The family farm is yours now.")
s.say("HEROINEMOUTHM1", 250, 450, "Mine? I will make it bloom!")
strips.append(s)

# 2: the mayor at the gate.
s = Strip(2)
s.scene("Gate", 8500, talkstart=1800)
s.obj("HOUSEBACKGROUND", "comicbackhouse1", 512, 384)
s.obj("HEROINE", "comicplayer2", 260, 450)
s.obj("MAYOR", "comicmayor1", 1250, 470, "0-1500-#SL#", move=(1, 740, 470))
s.say("MAYORMOUTHA1", 740, 470, "Good day! I am the mayor.")
s.scene("Deal", 12500)
s.obj("HOUSEBACKGROUND", "comicbackhouse1", 512, 384)
s.obj("HEROINE", "comicplayer3", 260, 450)
s.obj("MAYOR", "comicmayor2", 740, 470)
s.say("MAYORMOUTHA1", 740, 470, "The village will buy your goods.\nWheat first, if you please!", lines=2)
s.say("HEROINEMOUTHM1", 260, 450, "Wheat it is!")
strips.append(s)

# 3: the neighbour's cheap offer; the wizard on the hill.
s = Strip(3)
s.scene("Offer", 13000)
s.obj("HOUSEBACKGROUND", "comicbackhouse1", 512, 384)
s.obj("NEIGHBOUR", "comicevil1", 740, 460)
s.obj("HEROINE", "comicplayer4", 270, 450)
s.say("NEIGHBOURMOUTHB1", 740, 460, "Sell me this old farm.\nI will pay you ten coins!", lines=2)
s.say("HEROINEMOUTHM2", 270, 450, "Ha ha! Not for all the gold!")
s.scene("Hill", 7500)
s.obj("HILLSBACK", "comicbackhills1", 512, 384)
s.obj("WIZARD", "comicwizard1", 620, 440, "0-500-#SL#", fadein=1)
s.say("WIZARDMOUTHW1", 620, 440, "Heh heh. That girl has spirit.")
strips.append(s)

# 4: a rainy night, a knock, the door: the stray cat moves in.
s = Strip(4)
s.scene("Night", 8500, talkstart=1500)
s.obj("HOUSEBACKGROUND", "comicbackhouse1", 512, 384, "0-#SL#")
s.obj("DARK", "comicfadetop", 512, 384, "0-#SL#", scale="6")
s.obj("RAIN1", "magicCloudRain1.png", 250, 200, "0-#SL#", scale="4")
s.obj("RAIN2", "magicCloudRain2.png", 750, 220, "0-#SL#", scale="4")
s.obj("LIGHTNING", "comiclight1", 650, 350, "1800-150-400", cycle=1, fadeout=2)
s.obj("KNOCK", "", 512, 384, "3000-1200", soundphase=1, sound="comicknock1")
s.caption("Knock, knock, knock...", 512, 560, add=1000)
s.scene("Door", 10500)
s.obj("HOUSEBACKGROUND", "comicbackhouse1", 512, 384)
s.obj("DOOR", "", 512, 384, "0-1500", soundphase=1, sound="comicdoor1")
s.obj("HEROINE", "comicplayer5", 300, 520)
s.obj("CAT", "comiccat3", 700, 560, "500-#SL#", fadein=-1)
s.obj("MEOW", "", 512, 384, "2000-1500", soundphase=1, sound="comiccat1")
s.say("HEROINEMOUTHM2", 300, 520, "Oh! A little cat, soaked through!", by=140)
s.say("HEROINEMOUTHM2", 300, 520, "Stay with us and guard the fields.", by=200, add=-2500)
strips.append(s)

# 5: the road worker blasts the boulder; the pie maker arrives by cart.
s = Strip(5)
s.scene("Road", 9500)
s.obj("HILLSBACK", "comicbackhills1", 512, 384)
s.obj("WORKER", "comicworker1", 330, 450)
s.obj("DYNAMITE", "comicdynamite1", 720, 540, "0-5500")
s.obj("BLAST", "comicdynamite2", 720, 520, "5500-300-#SL#", fadein=1, scale="1.6")
s.say("WORKERMOUTHR1", 330, 450, "Stand back! This rock must go!")
s.scene("Cart", 9000)
s.obj("HOUSEBACKGROUND", "comicbackhouse1", 512, 384)
s.obj("HEROINE", "comicplayer6", 260, 450)
s.obj("PIEMAKER", "objPieMaker", 1200, 520, "0-2500-#SL#", move=(1, 700, 520))
s.say("HEROINEMOUTHM3", 260, 450, "The road is clear, and look:\na pie maker for the farm!", add=1800, lines=2)
strips.append(s)

# 6: the heat wave; father's ice-cream maker; a cone for the cat.
s = Strip(6)
s.scene("Heat", 7000)
s.obj("HILLSBACK", "comicbackhills1", 512, 384)
s.obj("SUN", "comiclight1", 820, 260, "0-700-700", cycle=1, fadein=1, fadeout=2)
s.obj("HEROINE", "comicplayer7", 330, 450)
s.say("HEROINEMOUTHM3", 330, 450, "Phew! It is so hot today!")
s.scene("IceCream", 13000)
s.obj("HOUSEBACKGROUND", "comicbackhouse1", 512, 384)
s.obj("FATHER", "comicfather2", 300, 450)
s.obj("ICECREAMMAKER", "objIceCreamMaker", 560, 540)
s.obj("CAT", "comiccat2", 800, 560)
s.obj("CONE", "iconIceCream", 860, 500, "6500-500-#SL#", fadein=1)
s.obj("PURR", "", 512, 384, "6800-1200", soundphase=1, sound="comiccat1")
s.say("FATHERMOUTHF2", 300, 450, "An ice-cream maker, fresh from town!")
s.say("", 800, 560, "And one cone for our guard cat.", by=330)
strips.append(s)

# 7: the wizard's cauldron; rodents raid; the cat routs them.
s = Strip(7)
s.scene("Cauldron", 7500)
s.obj("HILLSBACK", "comicbackhills1", 512, 384)
s.obj("WIZARD", "comicwizard2", 330, 440)
s.obj("MAGIC", "magicCloudIdle.png", 650, 520, "0-600-#SL#", fadein=1, scale="3")
s.say("WIZARDMOUTHW1", 330, 440, "A cauldron for you. Mind the magic!")
s.scene("Raid", 8000, talkstart=1500)
s.obj("HOUSEBACKGROUND", "comicbackhouse1", 512, 384)
s.obj("RODENT1", "rodentanimrunleft1.png", 1100, 560, "0-3000-#SL#", move=(1, 640, 560), scale="2")
s.obj("RODENT2", "rodentanimrunleft1.png", 1200, 610, "0-3000-#SL#", move=(1, 760, 610), scale="2")
s.obj("HEROINE", "comicplayer8", 250, 450)
s.say("HEROINEMOUTHM1", 250, 450, "Rodents in the wheat! Help!")
s.scene("Scuffle", 7000, talkstart=800)
s.obj("HOUSEBACKGROUND", "comicbackhouse1", 512, 384)
s.obj("FIGHT", "", 660, 500, "0-4500", anim="ANIMCARTOONFIGHT.PNG", soundphase=1, sound="comicfight1", scale="1.4")
s.obj("CAT", "comiccat1", 420, 560, "4500-300-#SL#", fadein=1)
s.caption("The cat sends them running!", 512, 160, add=0)
strips.append(s)

# 8: the valley fair is announced; the neighbour's challenge.
s = Strip(8)
s.scene("Fair", 7500)
s.obj("HOUSEBACKGROUND", "comicbackhouse1", 512, 384)
s.obj("MAYOR", "comicmayor3", 520, 470)
s.say("MAYORMOUTHA1", 520, 470, "Hear ye! The valley fair is near!")
s.scene("Challenge", 12500)
s.obj("HOUSEBACKGROUND", "comicbackhouse1", 512, 384)
s.obj("NEIGHBOUR", "comicevil2", 740, 460)
s.obj("HEROINE", "comicplayer9", 270, 450)
s.say("NEIGHBOURMOUTHB1", 740, 460, "My farm will win first prize!")
s.say("HEROINEMOUTHM1", 270, 450, "We will see about that!")
strips.append(s)

# 9: the fair: first prize, the handshake, the family's cheers; the end.
s = Strip(9)
s.scene("Prize", 7500)
s.obj("HILLSBACK", "comicbackhills1", 512, 384)
s.obj("MAYOR", "comicmayor2", 740, 470)
s.obj("TROPHY", "trophy01", 500, 520, "0-800-#SL#", fadein=1)
s.say("MAYORMOUTHA1", 740, 470, "First prize goes to our young farmer!")
s.scene("Handshake", 7000)
s.obj("HILLSBACK", "comicbackhills1", 512, 384)
s.obj("NEIGHBOUR", "comicevil5", 720, 460)
s.obj("HEROINE", "comicplayer2", 300, 450)
s.say("NEIGHBOURMOUTHB1", 720, 460, "Well done, neighbour. Truly.")
s.scene("Family", 13000)
s.obj("HOUSEBACKGROUND", "comicbackhouse1", 512, 384)
s.obj("MOTHER", "comicmother2", 220, 450)
s.obj("HEROINE", "comicplayer3", 512, 450)
s.obj("FATHER", "comicfather3", 800, 450)
s.obj("THEEND", "comictheend1", 512, 380, "9500-800-#SL#", fadein=1)
s.say("MOTHERMOUTHO2", 220, 450, "We are so proud of you!")
s.say("FATHERMOUTHF1", 800, 450, "Hooray for the best farm!")
strips.append(s)

# 10: the epilogue, unlocked by the last strip and replayed from the trophy room.
s = Strip(10)
s.scene("Evening", 9000)
s.obj("HILLSBACK", "comicbackhills1", 512, 384)
s.obj("CAT", "comiccat2", 512, 540, "0-800-#SL#", fadein=1)
s.caption("The farm sleeps. Thank you for playing!", 512, 180)
strips.append(s)

texts = []
for s in strips:
    s.write()
    texts += s.texts
with open(os.path.join(OUT, "comicstrip.txt"), "w") as fh:
    for key, text in texts:
        fh.write("[TEXT]\n" + key + "\n" + text + "\n")
print(len(texts), "bubbles")
