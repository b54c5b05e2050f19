/*
 * Answers catalogue queries from hashes that are filled in one pass over each borrowed list. The
 * setters store the list pointer and build at once; the getters rebuild first if their flag says
 * the index is stale. Returned references point into the index or to a shared empty list, so a
 * caller must not keep one across a rebuild.
 */
#include "CatalogueIndex.h"

#include "model/ArrayCollection.h"
#include "model/ProductModel.h"
#include "model/ProductTypeModel.h"

namespace {
const QList<ProductTypeModel *> NO_TYPES;
const QList<ProductModel *> NO_PRODUCTS;
} // namespace

void CatalogueIndex::setTypes(const ArrayCollection *types)
{
    m_typeList = types;
    buildTypes();
}

void CatalogueIndex::setProducts(const QList<ProductModel *> *products)
{
    m_productList = products;
    buildProducts();
}

const QList<ProductTypeModel *> &CatalogueIndex::types()
{
    if (!m_typesBuilt)
        buildTypes();
    return m_types;
}

ProductTypeModel *CatalogueIndex::type(int id)
{
    if (!m_typesBuilt)
        buildTypes();
    return m_typeById.value(id);
}

const QList<ProductTypeModel *> &CatalogueIndex::subTypes(int parentId)
{
    if (!m_typesBuilt)
        buildTypes();
    // Looked up with constFind because operator[] would insert an empty entry for every unknown
    // parent asked about.
    const auto found = m_subTypes.constFind(parentId);
    return found == m_subTypes.constEnd() ? NO_TYPES : *found;
}

const QList<ProductModel *> &CatalogueIndex::productsOfType(int typeId)
{
    if (!m_productsBuilt)
        buildProducts();
    const auto found = m_productsByType.constFind(typeId);
    return found == m_productsByType.constEnd() ? NO_PRODUCTS : *found;
}

void CatalogueIndex::buildTypes()
{
    m_types.clear();
    m_typeById.clear();
    m_subTypes.clear();
    // Set before the null check, so a missing list counts as built and simply yields empty
    // results.
    m_typesBuilt = true;
    if (!m_typeList)
        return;
    m_types = m_typeList->objects<ProductTypeModel>();
    m_typeById.reserve(m_types.size());
    for (ProductTypeModel *type : std::as_const(m_types)) {
        // With ids 5, 7, 5, type(5) gives the first record, yet both records with id 5 are still
        // listed under their parents.
        if (!m_typeById.contains(type->id)) // the first of an id wins, as a walk finds it
            m_typeById.insert(type->id, type);
        m_subTypes[type->parent_type_id].append(type);
    }
}

void CatalogueIndex::buildProducts()
{
    m_productsByType.clear();
    m_productsBuilt = true;
    if (!m_productList)
        return;
    for (ProductModel *product : *m_productList) {
        if (product)
            m_productsByType[product->product_type_id].append(product);
    }
}
