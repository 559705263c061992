#!/usr/bin/env python3
"""Independent reader of Mirewick save folders.

Decrypts STR.json, INT.json and FLOAT.json with nothing but the Python standard library
(PBKDF2-HMAC-SHA1, Base64, JSON) and libmcrypt's Rijndael-256 through ctypes, checks that each file
is exactly the compact record {"DataKeys":[...],"DataValues":[...]} with values of its map's type,
and prints or checks the keys and values.

    read_save.py DIR [--password P]          print the three maps as one JSON object
    read_save.py --check-with HELPER         let HELPER write a sample town into a fresh folder,
                                             then check every key, type and value of it
"""

import argparse
import base64
import binascii
import ctypes
import hashlib
import json
import os
import re
import struct
import subprocess
import sys
import tempfile

DEFAULT_PASSWORD = "Hq3Lp"
FILES = (("strings", "STR.json"), ("ints", "INT.json"), ("floats", "FLOAT.json"))
BLOCK = 32


class SaveError(Exception):
    pass


class Rijndael256Cbc:
    """libmcrypt's "rijndael-256" (32-byte blocks) in CBC mode, without padding."""

    def __init__(self):
        try:
            self._lib = ctypes.CDLL("libmcrypt.so.4")
        except OSError as error:
            raise SaveError("libmcrypt.so.4 cannot be loaded: %s" % error)
        lib = self._lib
        lib.mcrypt_module_open.restype = ctypes.c_void_p
        lib.mcrypt_module_open.argtypes = [ctypes.c_char_p, ctypes.c_char_p, ctypes.c_char_p, ctypes.c_char_p]
        lib.mcrypt_generic_init.argtypes = [ctypes.c_void_p, ctypes.c_void_p, ctypes.c_int, ctypes.c_void_p]
        lib.mdecrypt_generic.argtypes = [ctypes.c_void_p, ctypes.c_void_p, ctypes.c_int]
        lib.mcrypt_generic_deinit.argtypes = [ctypes.c_void_p]
        lib.mcrypt_module_close.argtypes = [ctypes.c_void_p]

    def decrypt(self, key, iv, data):
        lib = self._lib
        module = lib.mcrypt_module_open(b"rijndael-256", None, b"cbc", None)
        if not module or module == ctypes.c_void_p(-1).value:
            raise SaveError("libmcrypt has no rijndael-256 in cbc mode")
        try:
            key_buffer = ctypes.create_string_buffer(key, len(key))
            iv_buffer = ctypes.create_string_buffer(iv, len(iv))
            if lib.mcrypt_generic_init(module, key_buffer, len(key), iv_buffer) < 0:
                raise SaveError("mcrypt_generic_init failed")
            buffer = ctypes.create_string_buffer(data, len(data))
            if lib.mdecrypt_generic(module, buffer, len(data)) != 0:
                raise SaveError("mdecrypt_generic failed")
            lib.mcrypt_generic_deinit(module)
            return buffer.raw[: len(data)]
        finally:
            lib.mcrypt_module_close(module)


def decrypt_text(text, password, cipher):
    try:
        raw = base64.b64decode(text.strip(), validate=True)
    except (binascii.Error, ValueError) as error:
        raise SaveError("not Base64 (%s)" % error)
    if len(raw) < 3 * BLOCK or (len(raw) - 2 * BLOCK) % BLOCK:
        raise SaveError("%d bytes are not salt, IV and whole blocks" % len(raw))
    salt, iv, body = raw[:BLOCK], raw[BLOCK : 2 * BLOCK], raw[2 * BLOCK :]
    key = hashlib.pbkdf2_hmac("sha1", password.encode("utf-8"), salt, 1000, 32)
    plain = cipher.decrypt(key, iv, body)
    padding = plain[-1]
    if not 1 <= padding <= BLOCK or plain[-padding:] != bytes([padding]) * padding:
        raise SaveError("bad padding (wrong password?)")
    try:
        return plain[:-padding].decode("utf-8")
    except UnicodeDecodeError:
        raise SaveError("the plain text is not UTF-8 (wrong password?)")


def is_float32(value):
    return struct.unpack("<f", struct.pack("<f", value))[0] == value


def parse_record(text, kind):
    """The map of one file's record; raises SaveError unless the text is exactly the record."""
    pairs = []

    def keep_order(items):
        pairs.append([name for name, _ in items])
        return dict(items)

    try:
        record = json.loads(text, object_pairs_hook=keep_order)
    except ValueError as error:
        raise SaveError("not JSON (%s)" % error)
    if not isinstance(record, dict) or pairs[-1] != ["DataKeys", "DataValues"]:
        raise SaveError("not an object of exactly DataKeys then DataValues")
    keys, values = record["DataKeys"], record["DataValues"]
    if not isinstance(keys, list) or not isinstance(values, list) or len(keys) != len(values):
        raise SaveError("DataKeys and DataValues are not arrays of one length")
    if json.dumps(record, separators=(",", ":"), ensure_ascii=False) != text:
        raise SaveError("the JSON is not compact")
    result = {}
    for key, value in zip(keys, values):
        if not isinstance(key, str):
            raise SaveError("a key is not a string: %r" % (key,))
        if key in result:
            raise SaveError("key %r is listed twice" % key)
        if kind == "strings":
            ok = isinstance(value, str)
        elif kind == "ints":
            ok = isinstance(value, int) and not isinstance(value, bool) and -(2**31) <= value < 2**31
        else:
            ok = isinstance(value, float) and is_float32(value)
        if not ok:
            raise SaveError("value of %r is not a %s value: %r" % (key, kind[:-1], value))
        result[key] = value
    return result


def read_save(folder, password):
    cipher = Rijndael256Cbc()
    maps = {}
    for kind, name in FILES:
        path = os.path.join(folder, name)
        try:
            with open(path, "r", encoding="ascii") as handle:
                text = handle.read()
        except (OSError, UnicodeDecodeError) as error:
            raise SaveError("%s: %s" % (path, error))
        try:
            maps[kind] = parse_record(decrypt_text(text, password, cipher), kind)
        except SaveError as error:
            raise SaveError("%s: %s" % (path, error))
    return maps


# Every key family the game writes, by map. {n} stands for a decimal integer, {id} for any text.
KEY_FAMILIES = {
    "strings": [
        "Player_Last_Saved_Time_Date_Data_Key",
        "Player_Town_Name",
        "Player_Pond_Tile_Variant_ID_Data_Key_IDX:{n}",
        "Player_Pond_Last_Modify_Date_Data_Key_IDX:{n}",
        "Player_Building_Unique_ID_Data_Key_IDX:{n}",
        "Player_Building_Variant_ID_Data_Key_IDX:{n}",
        "Player_Building_Build_Date_Data_Key_IDX:{n}",
        "Player_Building_Finish_Construction_Date_Data_Key_IDX:{n}",
        "Player_Building_Crafting_Last_Process_Item_Data_Key_IDX:{n}",
        "Player_Building_Crafting_Last_Process_Finish_Time_Left_Data_Key_IDX:{n}",
        "Player_Decoration_Unique_ID_Data_Key_IDX:{n}",
        "Player_Decoration_Variant_ID_Data_Key_IDX:{n}",
    ],
    "ints": [
        "Is_Found_Player_Data_Key",
        "Player_Pebbles_Data_Key",
        "Player_Shiny_Pebbles_Data_Key",
        "Player_Pond_Count_Data_Key",
        "Player_Pond_Size_Data_Key_IDX:{n}",
        "Player_Pond_Tile_Position_X_Data_Key_IDX:{n}_Count:{n}",
        "Player_Pond_Tile_Position_Y_Data_Key_IDX:{n}_Count:{n}",
        "Player_Pond_Frog_Spawned_Count_Data_Key_IDX:{n}",
        "Player_Building_Count_Data_Key",
        "Player_Building_Upgrade_Level_Data_Key_IDX:{n}",
        "Player_Building_Matrix_Position_X_Data_Key_IDX:{n}",
        "Player_Building_Matrix_Position_Y_Data_Key_IDX:{n}",
        "Player_Building_Crafting_Last_Process_Item_Amount_Data_Key_IDX:{n}",
        "Player_Building_Deleted_State_Data_Key_IDX:{n}",
        "Player_Decoration_Count_Data_Key",
        "Player_Decoration_Matrix_Position_X_Data_Key_IDX:{n}",
        "Player_Decoration_Matrix_Position_Y_Data_Key_IDX:{n}",
        "Player_Decoration_Deleted_State_Data_Key_IDX:{n}",
        "Player_Expand_Map_Data_Key_IDX:(StartPos={n},{n}),(EndPos={n},{n})",
        "Backpack_Item_ID_Data_Key_IDX:{id}",
        "Bgm_Muted_State_Data_Key",
        "Sfx_Muted_State_Data_key",
    ],
    "floats": [
        "Player_Building_Income_Not_Claimed_Data_Key_IDX:{n}",
        "Bgm_Volume_Data_Key",
        "Sfx_Volume_Data_Key",
    ],
}

# Dates of the town records are tick counts; the last-saved time is general date-time text.
TICK_KEYS = re.compile(r"_(Date|Finish_Time_Left)_Data_Key_IDX:")
GENERAL_DATE_KEYS = {"Player_Last_Saved_Time_Date_Data_Key"}
FLAG_KEYS = re.compile(r"_(Deleted_State|Expand_Map|Muted_State)_Data_")


def family_regex(family):
    pattern = re.escape(family).replace(re.escape("{n}"), "-?[0-9]+").replace(re.escape("{id}"), ".+")
    return re.compile(pattern + r"\Z")


# 2024-05-01 12:00:00 in ticks of 100 ns since 0001-01-01, worked out here rather than taken from
# the writer.
def ticks(year, month, day, hour=0):
    from datetime import datetime

    delta = datetime(year, month, day, hour) - datetime(1, 1, 1)
    return (delta.days * 86400 + delta.seconds) * 10**7


NOW = ticks(2024, 5, 1, 12)
HOUR = 3600 * 10**7


def sample_expectations():
    bakery_id = "Building_Bakery%d1" % NOW
    well_id = "Building_Well%d2" % NOW
    lamp_id = "Deco_Lamp%d3" % NOW
    strings = {
        "Player_Town_Name": 'Frösche "Teich"',
        "Player_Last_Saved_Time_Date_Data_Key": "05/01/2024 12:00:00",
        "Player_Building_Unique_ID_Data_Key_IDX:0": bakery_id,
        "Player_Building_Variant_ID_Data_Key_IDX:0": "Building_Bakery",
        "Player_Building_Build_Date_Data_Key_IDX:0": str(NOW),
        "Player_Building_Finish_Construction_Date_Data_Key_IDX:0": str(NOW + HOUR),
        "Player_Building_Crafting_Last_Process_Item_Data_Key_IDX:0": "Item_Bread",
        "Player_Building_Crafting_Last_Process_Finish_Time_Left_Data_Key_IDX:0": str(NOW + 2 * HOUR),
        "Player_Building_Unique_ID_Data_Key_IDX:1": well_id,
        "Player_Building_Variant_ID_Data_Key_IDX:1": "Building_Well",
        "Player_Building_Build_Date_Data_Key_IDX:1": str(NOW - HOUR),
        "Player_Building_Finish_Construction_Date_Data_Key_IDX:1": str(NOW),
        "Player_Building_Crafting_Last_Process_Item_Data_Key_IDX:1": "",
        "Player_Building_Crafting_Last_Process_Finish_Time_Left_Data_Key_IDX:1": "0",
        "Player_Decoration_Unique_ID_Data_Key_IDX:0": lamp_id,
        "Player_Decoration_Variant_ID_Data_Key_IDX:0": "Deco_Lamp",
        "Player_Pond_Tile_Variant_ID_Data_Key_IDX:0": "Pond_Lily",
        "Player_Pond_Last_Modify_Date_Data_Key_IDX:0": str(NOW),
    }
    ints = {
        "Is_Found_Player_Data_Key": 3,
        "Player_Pebbles_Data_Key": 1234,
        "Player_Shiny_Pebbles_Data_Key": 56,
        "Player_Expand_Map_Data_Key_IDX:(StartPos=0,0),(EndPos=10,10)": 1,
        "Player_Expand_Map_Data_Key_IDX:(StartPos=-10,0),(EndPos=0,10)": 1,
        "Player_Expand_Map_Data_Key_IDX:(StartPos=10,-5),(EndPos=20,0)": 0,
        "Player_Building_Count_Data_Key": 2,
        "Player_Building_Upgrade_Level_Data_Key_IDX:0": 2,
        "Player_Building_Matrix_Position_X_Data_Key_IDX:0": -3,
        "Player_Building_Matrix_Position_Y_Data_Key_IDX:0": 14,
        "Player_Building_Crafting_Last_Process_Item_Amount_Data_Key_IDX:0": 4,
        "Player_Building_Deleted_State_Data_Key_IDX:0": 0,
        "Player_Building_Upgrade_Level_Data_Key_IDX:1": 1,
        "Player_Building_Matrix_Position_X_Data_Key_IDX:1": 0,
        "Player_Building_Matrix_Position_Y_Data_Key_IDX:1": 0,
        "Player_Building_Crafting_Last_Process_Item_Amount_Data_Key_IDX:1": 0,
        "Player_Building_Deleted_State_Data_Key_IDX:1": 1,
        "Player_Decoration_Count_Data_Key": 1,
        "Player_Decoration_Matrix_Position_X_Data_Key_IDX:0": 5,
        "Player_Decoration_Matrix_Position_Y_Data_Key_IDX:0": -6,
        "Player_Decoration_Deleted_State_Data_Key_IDX:0": 0,
        "Player_Pond_Count_Data_Key": 1,
        "Player_Pond_Size_Data_Key_IDX:0": 3,
        "Player_Pond_Tile_Position_X_Data_Key_IDX:0_Count:0": 1,
        "Player_Pond_Tile_Position_Y_Data_Key_IDX:0_Count:0": 2,
        "Player_Pond_Tile_Position_X_Data_Key_IDX:0_Count:1": 1,
        "Player_Pond_Tile_Position_Y_Data_Key_IDX:0_Count:1": 3,
        "Player_Pond_Tile_Position_X_Data_Key_IDX:0_Count:2": 2,
        "Player_Pond_Tile_Position_Y_Data_Key_IDX:0_Count:2": 2,
        "Player_Pond_Frog_Spawned_Count_Data_Key_IDX:0": 2,
        "Backpack_Item_ID_Data_Key_IDX:Item_Tea": 7,
        "Sfx_Muted_State_Data_key": 1,
    }
    floats = {
        "Player_Building_Income_Not_Claimed_Data_Key_IDX:0": 12.5,
        "Player_Building_Income_Not_Claimed_Data_Key_IDX:1": 0.0,
        "Bgm_Volume_Data_Key": struct.unpack("<f", struct.pack("<f", 0.1))[0],
        "Sfx_Volume_Data_Key": 1.0,
    }
    return {"strings": strings, "ints": ints, "floats": floats}


def check_names_and_types(maps):
    """Problems with key names, tick strings and flags, one text each."""
    problems = []
    families = {kind: [family_regex(f) for f in names] for kind, names in KEY_FAMILIES.items()}
    for kind, values in maps.items():
        for key, value in values.items():
            if not any(regex.match(key) for regex in families[kind]):
                problems.append("%s: unknown key %r" % (kind, key))
            if kind == "strings" and TICK_KEYS.search(key) and not re.fullmatch(r"-?[0-9]+", value):
                problems.append("%r holds %r, not a tick count" % (key, value))
            if kind == "strings" and key in GENERAL_DATE_KEYS and not re.fullmatch(
                r"[0-9]{2}/[0-9]{2}/[0-9]{4} [0-9]{2}:[0-9]{2}:[0-9]{2}", value
            ):
                problems.append("%r holds %r, not a general date-time text" % (key, value))
            if kind == "ints" and FLAG_KEYS.search(key) and value not in (0, 1):
                problems.append("%r holds %r, not 0 or 1" % (key, value))
    return problems


def compare(maps, expected):
    problems = []
    for kind in ("strings", "ints", "floats"):
        got, want = maps[kind], expected[kind]
        for key in sorted(set(want) - set(got)):
            problems.append("%s: %r is missing" % (kind, key))
        for key in sorted(set(got) - set(want)):
            problems.append("%s: %r is not expected (value %r)" % (kind, key, got[key]))
        for key in sorted(set(got) & set(want)):
            if got[key] != want[key] or type(got[key]) is not type(want[key]):
                problems.append("%s: %r is %r, expected %r" % (kind, key, got[key], want[key]))
    return problems


def check_with(helper, password):
    with tempfile.TemporaryDirectory(prefix="mirewick-read-save-") as folder:
        written = subprocess.run([helper, folder, password], capture_output=True, text=True)
        if written.returncode != 0:
            raise SaveError("%s failed (%d): %s" % (helper, written.returncode, written.stderr.strip()))
        for _, name in FILES:
            mode = os.stat(os.path.join(folder, name)).st_mode & 0o777
            if mode != 0o600:
                raise SaveError("%s has mode %o, not 600" % (name, mode))
        maps = read_save(folder, password)
        try:
            read_save(folder, password + "x")
            raise SaveError("the files also decrypt with a wrong password")
        except SaveError as error:
            if "wrong password" not in str(error) and "not JSON" not in str(error):
                raise
    problems = check_names_and_types(maps) + compare(maps, sample_expectations())
    return maps, problems


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("folder", nargs="?", help="save folder holding STR.json, INT.json and FLOAT.json")
    parser.add_argument("--password", default=os.environ.get("MIREWICK_CIPHER_PASSWORD", DEFAULT_PASSWORD))
    parser.add_argument("--check-with", metavar="HELPER", help="program that writes the sample save")
    args = parser.parse_args(argv)
    if bool(args.folder) == bool(args.check_with):
        parser.error("give either a save folder or --check-with HELPER")
    try:
        if args.check_with:
            maps, problems = check_with(args.check_with, args.password)
            for problem in problems:
                print("MISMATCH " + problem, file=sys.stderr)
            if problems:
                return 1
            print("sample save OK: %d strings, %d ints, %d floats"
                  % (len(maps["strings"]), len(maps["ints"]), len(maps["floats"])))
            return 0
        maps = read_save(args.folder, args.password)
    except SaveError as error:
        print("read_save: %s" % error, file=sys.stderr)
        return 1
    print(json.dumps({kind: dict(sorted(values.items())) for kind, values in maps.items()},
                     indent=2, ensure_ascii=False))
    for problem in check_names_and_types(maps):
        print("WARNING " + problem, file=sys.stderr)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
