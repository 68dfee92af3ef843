// The per-call object pool and the string joins.
#include <memory>

#include "engine/attribute_calculation.h"

CTemporaryObjectPool::~CTemporaryObjectPool()
{
    delete current;
    // Unlink the chain node by node, so that a long chain never recurses deeply;
    // each node deletes its own object, newest first.
    CTemporaryObjectPool* node = next;
    while (node != nullptr) {
        CTemporaryObjectPool* older = node->next;
        node->next = nullptr;
        delete node;
        node = older;
    }
}

void CTemporaryObjectPool::pushObject(CDDPersistent* object)
{
    if (current == nullptr) {
        current = object;
        return;
    }
    // The pool owns the object from here on: should no node be had, the
    // object goes rather than leaks.
    std::unique_ptr<CDDPersistent> owned(object);
    auto* node = new CTemporaryObjectPool;
    node->next = next;
    node->current = current;
    next = node;
    current = owned.release();
}

CStrPP operator+(const CStrPP& left, const CStrPP& right)
{
    CStrPP joined(left);
    joined.AddStr(right);
    return joined;
}

CStrPP operator+(const CStrPP& left, const char* right)
{
    CStrPP joined(left);
    joined.AddStr(right);
    return joined;
}

CStrPP operator+(const char* left, const CStrPP& right)
{
    CStrPP joined(left);
    joined.AddStr(right);
    return joined;
}
