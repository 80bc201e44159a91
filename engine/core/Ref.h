#pragma once
// This header holds intrusive reference counting and the owning handle every engine object is held
// by.
#include <cstddef>
#include <utility>

namespace eng {

// Base of every engine object. The count starts at 0; RefPtr takes and gives back
// references. The object deletes itself when the last reference goes.
class Ref {
public:
    Ref();
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    virtual ~Ref();

    void retain();
    void release();
    int referenceCount() const { return refs_; }

    // Number of Ref objects alive in the process (for leak checks in tests).
    static long liveCount();

private:
    int refs_ = 0;
};

// Owning handle: holds one reference while it points at an object.
template <class T>
class RefPtr {
public:
    RefPtr() = default;
    RefPtr(std::nullptr_t) {}
    RefPtr(T* p) : p_(p) { if (p_) p_->retain(); }
    RefPtr(const RefPtr& o) : p_(o.p_) { if (p_) p_->retain(); }
    RefPtr(RefPtr&& o) noexcept : p_(o.p_) { o.p_ = nullptr; }
    template <class U>
    RefPtr(const RefPtr<U>& o) : p_(o.get()) { if (p_) p_->retain(); }
    ~RefPtr() { if (p_) p_->release(); }

    RefPtr& operator=(RefPtr o) noexcept { std::swap(p_, o.p_); return *this; }

    T* get() const { return p_; }
    T* operator->() const { return p_; }
    T& operator*() const { return *p_; }
    explicit operator bool() const { return p_ != nullptr; }
    operator T*() const { return p_; }
    void reset() { RefPtr().swap(*this); }
    void swap(RefPtr& o) noexcept { std::swap(p_, o.p_); }

private:
    T* p_ = nullptr;
};

// Allocates a value-initialised (zero-filled) T and hands it to reference counting.
template <class T, class... Args>
RefPtr<T> makeRef(Args&&... args) { return RefPtr<T>(new T(std::forward<Args>(args)...)); }

} // namespace eng
