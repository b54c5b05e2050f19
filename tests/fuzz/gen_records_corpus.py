#!/usr/bin/env python3
"""Writes the seed corpus of fuzz_records (tests/fuzz/corpus/records/): for every record type
fuzz_records.cpp lists (the first byte of a seed is its index there), an AMF 3 object with the
type's own fields, read from the Q_PROPERTY lines of its header, each with a value of its kind
(nested records and lists of them included), the same object with every field null, and the
catalogue streams of the fuzz_amf corpus as products and prices. Run it again after changing
it or the record types and commit the files."""
import os
import re

from gen_amf_corpus import array, date, double, integer, s, string, traits

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
OUT = os.path.join(HERE, "corpus", "records")

KINDS = ["ProductModel", "ProductPriceModel", "ProductTypeModel", "ResModifierModel",
         "ResModifierPriceModel", "PosSiteModel", "ResTableModel", "ResTableTypeModel",
         "ResTableAreaModel", "PosTemplateModel", "PosDiscountModel", "HotelConfigVO",
         "ResWaiterModel", "ResOrderModel", "ResRegisterModel", "ResDiscountModel",
         "CompanyInfoObject", "ResRegisterInfoObject", "RoomRegisterInfoObject",
         "AccountInfoObject"]


def header(type_name):
    for folder in ("model", "resmodel", "object"):
        path = os.path.join(ROOT, "src", "core", folder, type_name + ".h")
        if os.path.exists(path):
            return open(path, encoding="utf-8").read()
    return ""


def properties(type_name):
    text = header(type_name)
    # The class of that name only: from its head to the next class head.
    start = re.search(r"\b(class|struct)\s+" + type_name + r"\b[^;]*?\{", text)
    if start:
        text = text[start.end():]
        end = re.search(r"\n(class|struct)\s+\w+[^;]*?\{", text)
        text = text[:end.start()] if end else text
    found = []
    for match in re.finditer(r"Q_PROPERTY\(\s*(.+?)\s+(\*?)(\w+)\s+(READ|MEMBER)", text, re.S):
        found.append((" ".join(match.group(1).split()) + match.group(2), match.group(3)))
    return found


def value(kind, depth):
    kind = kind.replace("const ", "")
    inner = re.match(r"QList<\s*(\w+)\s*\*?\s*>", kind)
    if kind == "int":
        return integer(7)
    if kind in ("double", "float"):
        return double(12.5)
    if kind == "bool":
        return b"\x03"
    if kind == "QString":
        return string("宫保鸡丁")
    if kind == "QDateTime":
        return date(1.7e12)
    if kind == "QStringList":
        return array([string("a"), string("b")])
    if inner:
        name = inner.group(1)
        if name in ("QString",):
            return array([string("x")])
        return array([record(name, depth + 1)] if depth < 2 else [])
    if kind.endswith("*") and kind != "ArrayCollection*":
        return record(kind[:-1].strip(), depth + 1) if depth < 2 else b"\x01"
    if kind == "ArrayCollection*":
        return array([integer(1), string("x")])
    return string("1")


def record(type_name, depth=0, null=False):
    fields = properties(type_name)
    names = [n for _, n in fields]
    body = b"".join(b"\x01" if null else value(k, depth) for k, _ in fields)
    return b"\x0A" + traits(type_name, names) + body


def main():
    os.makedirs(OUT, exist_ok=True)
    for index, name in enumerate(KINDS):
        if not properties(name):
            raise SystemExit(f"no fields found for {name}")
        with open(os.path.join(OUT, name), "wb") as f:
            f.write(bytes([index]) + record(name))
        with open(os.path.join(OUT, name + "-null"), "wb") as f:
            f.write(bytes([index]) + record(name, null=True))
    amf = os.path.join(HERE, "corpus", "amf")
    for seed, index in (("product.amf", 0), ("products.amf", 0), ("prices.amf", 1),
                        ("dynamic.amf", 12)):
        with open(os.path.join(amf, seed), "rb") as f:
            data = f.read()
        with open(os.path.join(OUT, "amf-" + seed), "wb") as f:
            f.write(bytes([index]) + data)


if __name__ == "__main__":
    main()
