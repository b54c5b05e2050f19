#!/usr/bin/env python3
"""Writes the seed corpus of fuzz_posd_request (tests/fuzz/corpus/posd_request/): one request
of every type the server answers, with the elements its handler reads and values that name
the demo restaurant's own tables, registers, lines and waiters, so that each seed reaches the
handler's work and not only its first refusal; and the dictionary posd_request.dict of every
type and element name. Run it again after changing it and commit the files."""
import os

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "corpus", "posd_request")

# Type, then the elements after RequestId (and Waiter, for the types that need one). A value
# that is a list stands for child elements.
LINE = [("Name", "宫保鸡丁"), ("ProductId", "2101"), ("ProductCode", "2101"),
        ("Quantity", "2"), ("Price", "38"), ("OrigPrice", "38"), ("TasteDemand", "T01"),
        ("Method", ""), ("SendStatus", "1"), ("Flag", "0"), ("Note", "<![CDATA[少辣]]>")]
PACKAGE = [("Name", "双人套餐"), ("ProductId", "7003"), ("ProductCode", "7003"),
           ("Quantity", "1"), ("Price", "168"), ("OrigPrice", "168"), ("SendStatus", "3"),
           ("ChildProductItem", [("ProductId", "1201"), ("Quantity", "1"), ("Price", "38"),
                                 ("OrigPrice", "38"), ("SendStatus", "3")])]
PAYMENT = [("Money", "80"), ("PaymentMethodId", "1"), ("Note", "<![CDATA[]]>")]
CREDIT = [("Money", "12"), ("PaymentMethodId", "5"), ("CompanyId", "1"), ("GroupId", "1"),
          ("RoomRegisterId", "RM-0806"), ("WriteOffCompanyId", "3"),
          ("CreditCardNo", "6222"), ("CreditCardTypeId", "1"), ("Note", "a&amp;b")]

REQUESTS = [
    # type, needs a waiter, elements
    ("PdaLogin", False, [("Waiter", "001"), ("Password", "1234")]),
    ("PdaTokenLogin", False, [("Token", "00ff")]),
    ("PdaInit", False, [("IsMany", "0")]),
    ("SyncSoldOutProducts", False, []),
    ("SyncProductPhoto", False, [("ProductCode", "2101"), ("thumb", "true")]),
    ("TableStatus", False, [("TableNo", "A03")]),
    ("TableDetail", False, [("TableNo", "A07")]),
    ("ClearTable", True, [("TableNo", "A02")]),
    ("LockTable", True, [("TableNo", "A04")]),
    ("UnlockTable", True, [("TableNo", "A04")]),
    ("PurchaseProducts", True, [("TableNo", "A01"), ("OpenTable", "true"),
                                ("GuestQuantity", "4"), ("ProductItem", LINE),
                                ("ProductItem", PACKAGE)]),
    ("ReverseProduct", True, [("TableNo", "A03"), ("ProductBillItemId", "B000000000003"),
                              ("ReverseQuantity", "1.5"), ("Reason", "上错菜")]),
    ("Register", True, [("TableNo", "A06"), ("GuestQuantity", "2"), ("GuestMarketId", "2"),
                        ("CardNo", "88000001"), ("CardTypeId", "GOLD"), ("Note", "生日")]),
    ("DeleteRegister", True, [("RegisterId", "R000000000003")]),
    ("ModifyRegisterNote", True, [("RegisterId", "R000000000001"), ("GuestQuantity", "5"),
                                  ("RegisterNote", "靠窗")]),
    ("MoveRegister", True, [("RegisterId", "R000000000001"), ("ToTableNo", "A08")]),
    ("SetMainRegister", True, [("RegisterId", "R000000000002"),
                               ("MainRegisterId", "R000000000001"), ("CopyOwner", "true")]),
    ("SplitUnionRegister", True, [("RegisterId", "R000000000002")]),
    ("GetAllocationInfo", True, [("AllocationId", "RO-0001")]),
    ("GetCurrentRegisterInfos", True, []),
    ("GetCurrentRegisters", True, []),
    ("GetCurrentVacancyTables", True, []),
    ("GetMainCandidates", True, [("RegisterId", "R000000000002")]),
    ("GetRegisterAccounts", False, [("RegisterId", "R000000000005")]),
    ("GetUnionRegisters", True, [("RegisterId", "R000000000001")]),
    ("QueryCardByNo", True, [("CardNo", "88000002")]),
    ("RegisterDetail", False, [("RegisterId", "R000000000003")]),
    ("SetProductQuantityAndPrice", True, [("TableNo", "A03"),
                                          ("ProductBillItemId", "B000000000002"),
                                          ("NewQuantity", "3"), ("NewPrice", "20.5")]),
    ("FreeProduct", True, [("TableNo", "A03"), ("ProductBillItemId", "B000000000004")]),
    ("ChangeTransferStatus", True, [("TableNo", "B02"), ("ProductBillItemId", "B000000000012"),
                                    ("NewSendStatus", "2")]),
    ("TransferBillItem", True, [("TableNo", "B02"), ("ProductBillItemId", "B000000000013"),
                                ("ToTableNo", "A07")]),
    ("MoveBillItem", True, [("FromRegisterId", "R000000000001"),
                            ("ToRegisterId", "R000000000002"),
                            ("ProductBillItemId", "B000000000001"), ("Note", "并单")]),
    ("SplitBillItems", True, [("RegisterId", "R000000000002"),
                              ("SplitItem", [("ProductBillItemId", "B000000000011"),
                                             ("SplitQuantity", "1")])]),
    ("PurchaseClockProducts", True, [("RegisterId", "R000000000004"),
                                     ("ProductItem", [("ProductId", "8003"), ("WaiterId", "3"),
                                                      ("Quantity", "1"),
                                                      ("StartClockTime", "2024-03-05 18:00:00"),
                                                      ("EndClockTime", ""), ("TurnType", "1"),
                                                      ("Note", "")])]),
    ("StopClockBillItem", True, [("RegisterId", "R000000000004"),
                                 ("ProductBillItemId", "B000000000020"),
                                 ("EndClockTime", "2099-01-01 00:00:00")]),
    ("GetClockProductsInfo", True, [("RegisterId", "R000000000004"), ("ProductId", "8001"),
                                    ("ShiftId", "2")]),
    ("GetTechProductsInfo", True, [("RegisterId", "R000000000004")]),
    ("GetPrintRegisterDetailInfo", False, [("RegisterId", "R000000000001"),
                                           ("PrintItemIds", "B000000000001,B000000000002")]),
    ("GetPrintRegisterDetailXML", False, [("RegisterId", "R000000000002")]),
    ("GetPrintRegisterBalanceInfo", False, [("RegisterId", "R000000000005"),
                                            ("BalanceNo", "P000000000001"), ("ArNo", "AR1")]),
    ("GetPrintRegisterBalanceXML", False, [("RegisterId", "R000000000001"),
                                           ("BalanceNo", "P1"), ("ArNo", "")]),
    ("Balance", True, [("RegisterId", "R000000000001"), ("ServiceFee", "5"), ("TipsFee", "0"),
                       ("RoundMoney", "0"), ("BalanceNo", "P1"), ("ArNo", "AR1"),
                       ("Money", "97"), ("PaymentMethodId", "1")]),
    ("InterimBill", True, [("RegisterId", "R000000000003"),
                           ("ProductBillItemId", "B000000000012"),
                           ("BalanceAccount", [("Money", "103"), ("PaymentMethodId", "3")])]),
    ("MultiBalance", True, [("RegisterId", "R000000000001"), ("ServiceFee", "0"),
                            ("BalanceAccount", PAYMENT), ("BalanceAccount", CREDIT)]),
    ("GetDiscountRules", True, [("RegisterId", "R000000000001")]),
    ("DiscountRegister", True, [("RegisterId", "R000000000001"), ("DiscountRatio", "90"),
                                ("DiscountBias", "2")]),
    ("DiscountRegisterByRule", True, [("RegisterId", "R000000000003"),
                                      ("DiscountRuleId", "3")]),
    ("BatchDiscountItems", True, [("RegisterId", "R000000000001"), ("DiscountRatio", "85"),
                                  ("ProductBillItemId", "B000000000001"),
                                  ("ProductBillItemId", "B000000000002"), ("Reason", "熟客")]),
    ("GetArCompanyList", False, []),
    ("GetWriteOffCompanyList", False, []),
    ("GetInHouseRooms", False, []),
]


def element(name, value, indent):
    pad = "  " * indent
    if isinstance(value, list):
        inner = "".join(element(n, v, indent + 1) for n, v in value)
        return f"{pad}<{name}>\n{inner}{pad}</{name}>\n"
    if value == "":
        return f"{pad}<{name}/>\n"
    return f"{pad}<{name}>{value}</{name}>\n"


def names(elements):
    for name, value in elements:
        yield name
        if isinstance(value, list):
            yield from names(value)


def main():
    os.makedirs(OUT, exist_ok=True)
    words = set(["PosRequest", "type", "encoding", "base64", "server_version", "RequestId",
                 "Waiter", "<![CDATA[", "]]>", "&amp;", "&#x41;", "true", "false"])
    for index, (kind, waiter, elements) in enumerate(REQUESTS):
        body = element("RequestId", f"2403052000{index:02d}", 1)
        if waiter:
            body += element("Waiter", "001", 1)
        body += "".join(element(n, v, 1) for n, v in elements)
        document = f'<PosRequest type="{kind}" encoding="base64">\n{body}</PosRequest>\0'
        with open(os.path.join(OUT, kind), "wb") as f:
            f.write(document.encode())
        words.add(kind)
        words.update(names(elements))
    with open(os.path.join(HERE, "posd_request.dict"), "w") as f:
        f.write("# Every request type and element name of the server, for -dict=.\n")
        for word in sorted(words):
            escaped = word.replace("\\", "\\\\").replace('"', '\\"')
            f.write(f'"{escaped}"\n')


if __name__ == "__main__":
    main()
