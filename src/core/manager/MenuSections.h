#pragma once

#include <QList>
#include <QString>

class ProductModel;
class ProductTypeModel;

/// One section of the main menu: a sub type's title (or none) and its dishes in menu order.
struct MenuSection
{
    bool hasTitle = false;
    QString title;
    QList<ProductModel *> products;
};

/// A sub type as the side panel's filter lists it: a catalogue type, or the pseudo type of the
/// dishes directly under the root (id 0, type nullptr, named "其它" or "无二级类别").
struct MenuSubType
{
    int id = 0;
    QString name;
    ProductTypeModel *type = nullptr;
};

/// What the main menu shows for a root type, without any widget: the sections per sub type
/// (or one untitled section), narrowed by the letters typed and the sub-type filter. The
/// screen lays the sections out; the side panel gets subTypes() for its filter.
///
/// Dishes come from the catalogue queries (listed products only) and are shown when
/// web-bookable, not a package with an optional component, and, with letters, when their full
/// pinyin, short name or code holds the letters as one run, ignoring case. Products and types
/// stay owned by the session state. Nothing fails: a null root gives nothing.
class MenuSections final
{
public:
    /// The text that means "no sub-type filter" (an empty text means the same).
    static inline const QString ALL = QStringLiteral("全部");

    /// The sections for the root. With ignoreSubProductType, one untitled section of the
    /// dishes of every direct sub type and then the root's own (the filter is not applied);
    /// otherwise one titled section per entry of subTypes(root, true) that the filter lets
    /// through. A section without dishes is left out.
    static QList<MenuSection> build(const ProductTypeModel *root, const QString &letters,
                                    const QString &subTypeFilter, bool ignoreSubProductType);

    /// The direct sub types of the root in catalogue order, followed, when withPseudo is set
    /// and the root holds listed dishes itself, by the pseudo type: "其它" after other sub
    /// types, "无二级类别" when there are none (translated in the table "MainMenuView").
    static QList<MenuSubType> subTypes(const ProductTypeModel *root, bool withPseudo = true);

    /// The products of the list the menu shows, in order.
    static QList<ProductModel *> shownProducts(const QList<ProductModel *> &products,
                                               const QString &letters);
    /// Whether the menu shows the product for the letters (empty: no search).
    static bool isShown(const ProductModel *product, const QString &letters);

    /// The translation of a key in the table "MainMenuView".
    static QString t(const QString &key);

private:
    MenuSections() = delete;
};
