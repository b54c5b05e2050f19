#pragma once

#include <QHash>
#include <QList>

class ArrayCollection;
class ProductModel;
class ProductTypeModel;

/// Lookup indexes over the product types and the menu-ordered products of the session state,
/// so that the catalogue queries need not walk the lists for every question. Built from the
/// lists they index and kept in their order; where several records share an id the first in
/// list order is the one indexed, as a walk of the list would find it.
///
/// The session state (ModelLocator) owns the index and tells it when a list is replaced or
/// changed in place; an index marked stale is rebuilt on its next use. The index holds plain
/// pointers to records owned by the lists' owners and is never used across their replacement.
class CatalogueIndex final
{
public:
    /// Indexes the members of the list (nullptr: none) at once.
    void setTypes(const ArrayCollection *types);
    void setProducts(const QList<ProductModel *> *products);
    /// The type list changed in place: rebuild on next use.
    void invalidateTypes() { m_typesBuilt = false; }

    /// The type members of the list, in catalogue order (members that are no type skipped).
    const QList<ProductTypeModel *> &types();
    /// The first type of that id, or nullptr.
    ProductTypeModel *type(int id);
    /// The types whose parent_type_id is parentId, in catalogue order.
    const QList<ProductTypeModel *> &subTypes(int parentId);
    /// The products whose product_type_id is typeId, in menu order (nothing filtered).
    const QList<ProductModel *> &productsOfType(int typeId);

private:
    void buildTypes();
    void buildProducts();

    const ArrayCollection *m_typeList = nullptr;
    const QList<ProductModel *> *m_productList = nullptr;
    bool m_typesBuilt = true;
    bool m_productsBuilt = true;
    QList<ProductTypeModel *> m_types;
    QHash<int, ProductTypeModel *> m_typeById;
    QHash<int, QList<ProductTypeModel *>> m_subTypes;
    QHash<int, QList<ProductModel *>> m_productsByType;
};
