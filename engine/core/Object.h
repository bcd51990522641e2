#pragma once
// Weak handles. Every scene object and component owns a life token; a Ref reads "gone" once the
// thing it names has been destroyed (at the end of the frame in which Destroy was called). A Ref
// may also name a component through an interface it implements (`Ref<SomeInterface>`): the life
// token is then the component's, found by a cross-cast.
#include <cstddef>
#include <memory>
#include <type_traits>

namespace nw {

class Object {
 public:
  Object() : life_(std::make_shared<char>(0)) {}
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  virtual ~Object() = default;
  std::weak_ptr<char> lifeToken() const { return life_; }

 private:
  std::shared_ptr<char> life_;
};

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* p) : ptr_(p) {
    if constexpr (std::is_base_of_v<Object, T>) {
      if (p) life_ = p->lifeToken();
    } else if (auto* o = dynamic_cast<const Object*>(p)) {
      life_ = o->lifeToken();  // an interface of a component; anything else reads as gone
    }
  }
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& other) : Ref(static_cast<T*>(other.get())) {}

  T* get() const { return ptr_ && !life_.expired() ? ptr_ : nullptr; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const Ref& o) const { return get() == o.get(); }
  bool operator==(const T* p) const { return get() == p; }
  void reset() {
    ptr_ = nullptr;
    life_.reset();
  }

 private:
  T* ptr_ = nullptr;
  std::weak_ptr<char> life_;
};

template <class T, class U>
Ref<T> RefCast(const Ref<U>& r) {
  return Ref<T>(dynamic_cast<T*>(r.get()));
}

}  // namespace nw
