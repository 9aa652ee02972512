"""Which clip is made how. AUDIO_TYPES mirrors the game's AudioType enumeration, in order: a
member's name is its file name under assets/Audio/."""
import guns

AUDIO_TYPES = (
    "水果破碎", "盒子破碎", "玻璃破碎", "击中铁质物体", "击中木制物体", "手枪开火", "击中木板",
    "击中金属片", "击中水泥", "木头击中", "子弹击中杆子", "子弹击中铁板", "主界面BGM", "蝙蝠", "切换",
    "VO_1", "VO_2", "VO_3", "VO_4", "VO_5", "VO_6", "VO_7", "VO_8", "VO_9", "VO_10",
    "VO_g1", "VO_g2", "VO_g3", "VO_g4", "VO_g5", "FINISH",
    "胜利", "失败", "奖杯获得", "获得钱", "按钮点击", "星星达成", "Ready", "Go", "GetBullet",
    "RotatePrize", "bgm", "爆炸", "RPG发射", "开炮", "爆头", "打死爆金币", "打雷", "打中子弹箱子",
    "奖励关音乐",
    "Pistol01", "Pistol01_换弹", "Pistol02", "Pistol02_换弹", "Pistol02_瞄准",
    "Pistol03", "Pistol03_换弹", "Pistol04", "Pistol04_换弹",
    "SMG01", "SMG01_换弹", "SMG02", "SMG02_换弹", "SMG03", "SMG03_换弹", "SMG04", "SMG04_换弹",
    "ShotGun01", "ShotGun01_换弹", "ShotGun01_上膛", "ShotGun02", "ShotGun02_换弹", "ShotGun02_上膛",
    "ShotGun03", "ShotGun03_换弹", "ShotGun03_上膛", "ShotGun04", "ShotGun04_换弹", "ShotGun04_上膛",
    "ShotGun05", "ShotGun05_换弹", "ShotGun05_上膛",
    "SR01", "SR01_换弹", "SR01_上膛", "SR02", "SR02_换弹", "SR02_上膛", "SR03", "SR03_换弹",
    "SR03_上膛", "SR04", "SR04_换弹", "SR04_上膛", "SR05", "SR05_换弹", "SR05_上膛",
    "名次", "购买", "死亡", "GlassBroken", "win", "危险",
)
assert len(AUDIO_TYPES) == 103

MUSIC = ("主界面BGM", "bgm", "奖励关音乐")

# allowed to be as loud as their peak level makes them: shots and blasts
LOUD = frozenset(list(guns.SHOTS) + ["爆炸", "RPG发射", "开炮", "打雷", "死亡"])

VOICE_LINES = {
    "VO_1": "One!", "VO_2": "Two!", "VO_3": "Three!", "VO_4": "Four!", "VO_5": "Five!",
    "VO_6": "Six!", "VO_7": "Seven!", "VO_8": "Eight!", "VO_9": "Nine!", "VO_10": "Ten!",
    "VO_g1": "Good!", "VO_g2": "Great!", "VO_g3": "Excellent!", "VO_g4": "Amazing!",
    "VO_g5": "Unbelievable!", "FINISH": "Finish!", "Ready": "Ready?", "Go": "Go!",
    "win": "You win!",
}

# the ground animals' cries, in the order the spawner indexes them by cry class; the animals
# named are the ones the enemy table gives each class
CRIES = (
    ("cry_00", 0, "rabbit: squeaks"),
    ("cry_01", 0, "fox: yipping barks"),
    ("cry_02", 0, "hare or fox kit: squeaky chatter"),
    ("cry_03", 1, "deer: short nasal bleat"),
    ("cry_04", 1, "goat: wavering bleat"),
    ("cry_05", 1, "antelope: alarm bark and snort"),
    ("cry_06", 1, "moose or bison: guttural bellows"),
    ("cry_07", 2, "lion: roar"),
    ("cry_08", 2, "bear: rumbling growl"),
    ("cry_09", 2, "wolf: howl"),
    ("cry_10", 2, "boar: grunts and an angry squeal"),
    ("cry_11", 2, "leopard: sawing rasps"),
    ("cry_12", 2, "tiger: snarling roar"),
    ("cry_13", 2, "rhino: snort and deep bellow"),
    ("cry_14", 3, "elephant: trumpet over a deep roar"),
)


def generator(name):
    """The function rng -> samples that makes the clip `name`."""
    if name in guns.SHOTS:
        return guns.shot(name)
    if name.endswith("_换弹"):
        return guns.reload(name[:-3])
    if name.endswith("_上膛"):
        return guns.chamber(name[:-3])
    if name.endswith("_瞄准"):
        return guns.aim
    if name in VOICE_LINES:
        import voice
        return voice.line(VOICE_LINES[name])
    if name in MUSIC:
        import music
        return music.TRACKS[name]
    if name.startswith("cry_"):
        import creatures
        return creatures.CRIES[name]
    import bodies
    if name in bodies.BODIES:
        return bodies.BODIES[name][0]
    import effects
    return effects.EFFECTS[name]


def jobs():
    """(relative path, loudness kind, clip name) for every file."""
    out = []
    for name in AUDIO_TYPES:
        kind = "music" if name in MUSIC else "voice" if name in VOICE_LINES else "fx"
        out.append((name + ".wav", kind, name))
    for name, _, _ in CRIES:
        out.append(("Cries/" + name + ".wav", "fx", name))
    import bodies
    for name in bodies.BODIES:
        out.append(("Animals/" + name + ".wav", "fx", name))
    return out


def min_seconds(name):
    """The shortest a clip may come out: footfalls keep their pause up to the next step."""
    import bodies
    return bodies.STEP_SECONDS.get(name, 0.0)


def write_cry_index(path):
    lines = [f"{name}.wav\t{cls}\t{what}\n" for name, cls, what in CRIES]
    path.write_text("".join(lines), encoding="utf-8")


def write_body_index(path):
    import bodies
    lines = [f"{name}.wav\t{what}\n" for name, (_, what) in bodies.BODIES.items()]
    path.write_text("".join(lines), encoding="utf-8")
