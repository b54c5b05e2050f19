#!/usr/bin/env python3
"""Writes the seed corpus of fuzz_amf (tests/fuzz/corpus/amf/): a few small AMF 3 streams
that between them use every marker, every kind of reference and the shapes of a catalogue
reply. Run it again after changing it and commit the files."""
import os
import struct

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "corpus", "amf")


def u29(v):
    v &= 0x1FFFFFFF
    if v < 0x80:
        return bytes([v])
    if v < 0x4000:
        return bytes([v >> 7 | 0x80, v & 0x7F])
    if v < 0x200000:
        return bytes([v >> 14 | 0x80, (v >> 7 & 0x7F) | 0x80, v & 0x7F])
    return bytes([v >> 22 | 0x80, (v >> 15 & 0x7F) | 0x80, (v >> 8 & 0x7F) | 0x80, v & 0xFF])


def s(text):  # an inline string, without marker
    b = text.encode()
    return u29(len(b) << 1 | 1) + b


def ref(index):  # a string or object reference
    return u29(index << 1)


def string(text):
    return b"\x06" + s(text)


def integer(v):
    return b"\x04" + u29(v)


def double(v):
    return b"\x05" + struct.pack(">d", v)


def date(ms):
    return b"\x08\x01" + struct.pack(">d", ms)


def array(items, assoc=()):
    body = b"".join(s(k) + v for k, v in assoc) + b"\x01"
    return b"\x09" + u29(len(items) << 1 | 1) + body + b"".join(items)


def traits(class_name, names, dynamic=False):
    head = u29(len(names) << 4 | (0x08 if dynamic else 0) | 0x03)
    return head + s(class_name) + b"".join(s(n) for n in names)


seeds = {}

product_names = ["id", "name", "price", "code", "short_name", "is_package", "updated_at", "note"]
product = (b"\x0A" + traits("ProductModel", product_names)
           + integer(101) + string("宫保鸡丁") + double(28.5) + string("A01") + string("gbjd")
           + b"\x02" + date(1.7e12) + b"\x01")
seeds["product"] = product

# Three products: the second and third take the traits, and repeated texts, by reference;
# the third repeats the first one's date object.
seeds["products"] = array([
    product,
    b"\x0A\x01" + integer(102) + string("鱼香肉丝") + double(22) + string("A02") + b"\x06" + ref(5)
    + b"\x03" + date(1.7e12 + 60000) + b"\x00",
    b"\x0A\x01" + integer(0x0FFFFFFF) + b"\x06\x01" + double(-0.0) + b"\x06" + ref(9) + b"\x01"
    + b"\x02" + b"\x08" + ref(2) + string("辣"),
])

price_names = ["id", "product_id", "price", "start_date", "end_date", "weekdays", "rate_code"]
seeds["prices"] = array([
    b"\x0A" + traits("ProductPriceModel", price_names) + integer(1) + integer(101) + double(30)
    + date(1.69e12) + date(1.8e12) + string("0111110") + b"\x01",
    b"\x0A\x01" + integer(2) + integer(101) + double(26) + b"\x08" + ref(2) + b"\x01"
    + b"\x06" + ref(8) + string("VIP"),
])

# A product with package components (the second takes their traits by reference) and a
# member its record lacks, and a modifier with its nested type: what records are read into.
component_names = ["id", "package_product_id", "product_id", "price", "quantity",
                   "option_group_name"]
seeds["package"] = (b"\x0A" + traits("ProductModel", ["id", "is_package", "product_packages",
                                                      "extra"], dynamic=True)
                    + integer(7004) + b"\x03"
                    + array([b"\x0A" + traits("ProductPackageModel", component_names)
                             + integer(1) + integer(7004) + integer(3101) + double(10)
                             + integer(1) + b"\x01",
                             b"\x0A\x05" + integer(2) + integer(7004) + integer(3102)
                             + double(12.5) + integer(2) + string("汤品任选一")])
                    + string("skipped") + s("name") + string("全家福") + b"\x01")
seeds["modifier"] = (b"\x0A" + traits("ResModifierModel", ["id", "code", "res_modifier_type"])
                     + integer(3) + string("M03")
                     + b"\x0A" + traits("ResModifierTypeModel", ["id", "name", "multi_selected"])
                     + integer(1) + string("辣度") + b"\x02")

seeds["scalars"] = array([
    b"\x00", b"\x01", b"\x02", b"\x03", integer(0), integer(127), integer(128), integer(0x3FFF),
    integer(0x4000), integer(0x1FFFFF), integer(0x200000), integer(-1), integer(-0x10000000),
    double(0.5), double(float("nan")), string(""), string("x" * 200), date(float("nan")),
])

seeds["containers"] = array([
    array([integer(1), string("d")], assoc=[("key", b"\x03"), ("nested", array([]))]),
    b"\x07" + s("<doc/>"),
    b"\x0B" + s("<xml a='1'/>"),
    b"\x0C" + u29(4 << 1 | 1) + b"\x00\x01\xFE\xFF",
    b"\x0D" + u29(2 << 1 | 1) + b"\x00" + struct.pack(">ii", 1, -1),
    b"\x0E" + u29(1 << 1 | 1) + b"\x01" + struct.pack(">I", 0xFFFFFFFF),
    b"\x0F" + u29(2 << 1 | 1) + b"\x00" + struct.pack(">dd", 1.5, -2.25),
    b"\x10" + u29(2 << 1 | 1) + b"\x00" + s("ProductModel") + b"\x01" + b"\x0A\x0B\x01\x01",
    b"\x11" + u29(2 << 1 | 1) + b"\x01" + string("k") + integer(1) + b"\x0A" + ref(1) + b"\x02",
    b"\x0C" + ref(5),
])

seeds["dynamic"] = (b"\x0A" + traits("", [], dynamic=True)
                    + s("waiter") + b"\x0A" + traits("WaiterModel", ["waiter_code"], dynamic=True)
                    + string("007") + s("rights") + array([string("P_CANCEL_ITEM")]) + b"\x01"
                    + s("tables") + array([b"\x0A\x05" + b"\x06" + ref(2) + b"\x01"]) + b"\x01")

if __name__ == "__main__":
    os.makedirs(OUT, exist_ok=True)
    for name, data in seeds.items():
        with open(os.path.join(OUT, name + ".amf"), "wb") as f:
            f.write(data)
