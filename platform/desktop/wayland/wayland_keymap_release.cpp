// Releasing the keyboard maps that SDL 2.26's Wayland keyboard replaces, so that memory stays flat
// while keyboards come and go.
//
// Each time the compositor sends a keyboard map (a new keyboard, a virtual one from an on-screen
// keyboard or an automation tool, another layout), SDL 2.26 compiles it into a new map, a new
// state, a new compose table and a new compose state, and stores them over the old ones without
// releasing them: about 190 KB each time, for good (a virtual keyboard that comes and goes brings
// two maps: its own, and the one of the keyboard before it). The program defines the four
// constructors itself; the dynamic linker binds SDL's calls to them. Each hands the call on to the
// library and then gives up SDL's reference to the object of that kind SDL made before, which SDL
// has just stopped using; the reference counts do the rest (the old state still holds the old map
// until the old state itself goes, and the old compose state its table).
//
// Only what SDL's own code made is released, and only once: SDL's own release of an object (at
// its end, or a later SDL that releases the old map itself before it makes a new one) makes it
// forgotten here, so nothing is released twice.
#include <dlfcn.h>
#include <xkbcommon/xkbcommon-compose.h>
#include <xkbcommon/xkbcommon.h>

#include <cstring>

namespace {

template <typename Function>
Function* Library(const char* name) {
  return reinterpret_cast<Function*>(dlsym(RTLD_NEXT, name));
}

// Whether the code at `address` is SDL's.
bool IsSdlCode(void* address) {
  Dl_info info{};
  if (dladdr(address, &info) == 0 || info.dli_fname == nullptr) return false;
  const char* slash = std::strrchr(info.dli_fname, '/');
  return std::strncmp(slash != nullptr ? slash + 1 : info.dli_fname, "libSDL2", 7) == 0;
}

// The object of one kind that SDL made last and still holds, and the library's release for it.
// SDL's Wayland keyboard runs on the thread that reads its events, one at a time.
template <typename Object>
struct Latest {
  void (*release)(Object*);
  Object* held = nullptr;

  // `made` is SDL's new object, stored over the one it held before: that one is released.
  void Replace(Object* made) {
    if (held != nullptr && held != made && release != nullptr) release(held);
    held = made;
  }
  // SDL releases `object` itself.
  void Forget(Object* object) {
    if (object != nullptr && object == held) held = nullptr;
  }
};

Latest<xkb_keymap> keymaps{Library<void(xkb_keymap*)>("xkb_keymap_unref")};
Latest<xkb_state> states{Library<void(xkb_state*)>("xkb_state_unref")};
Latest<xkb_compose_table> composeTables{
    Library<void(xkb_compose_table*)>("xkb_compose_table_unref")};
Latest<xkb_compose_state> composeStates{
    Library<void(xkb_compose_state*)>("xkb_compose_state_unref")};

// Hands a constructor's result back; made by SDL, it replaces what SDL held of its kind.
template <typename Object>
Object* Made(Latest<Object>& latest, Object* made, void* caller) {
  if (IsSdlCode(caller)) latest.Replace(made);
  return made;
}

template <typename Object>
void Release(Latest<Object>& latest, Object* object) {
  latest.Forget(object);
  if (latest.release != nullptr) latest.release(object);
}

}  // namespace

extern "C" xkb_keymap* xkb_keymap_new_from_string(xkb_context* context, const char* text,
                                                  xkb_keymap_format format,
                                                  xkb_keymap_compile_flags flags) {
  static auto* next = Library<decltype(xkb_keymap_new_from_string)>("xkb_keymap_new_from_string");
  if (next == nullptr) return nullptr;
  return Made(keymaps, next(context, text, format, flags), __builtin_return_address(0));
}

extern "C" xkb_state* xkb_state_new(xkb_keymap* keymap) {
  static auto* next = Library<decltype(xkb_state_new)>("xkb_state_new");
  if (next == nullptr) return nullptr;
  return Made(states, next(keymap), __builtin_return_address(0));
}

extern "C" xkb_compose_table* xkb_compose_table_new_from_locale(xkb_context* context,
                                                                const char* locale,
                                                                xkb_compose_compile_flags flags) {
  static auto* next =
      Library<decltype(xkb_compose_table_new_from_locale)>("xkb_compose_table_new_from_locale");
  if (next == nullptr) return nullptr;
  return Made(composeTables, next(context, locale, flags), __builtin_return_address(0));
}

extern "C" xkb_compose_state* xkb_compose_state_new(xkb_compose_table* table,
                                                    xkb_compose_state_flags flags) {
  static auto* next = Library<decltype(xkb_compose_state_new)>("xkb_compose_state_new");
  if (next == nullptr) return nullptr;
  return Made(composeStates, next(table, flags), __builtin_return_address(0));
}

extern "C" void xkb_keymap_unref(xkb_keymap* keymap) {
  Release(keymaps, keymap);
}

extern "C" void xkb_state_unref(xkb_state* state) {
  Release(states, state);
}

extern "C" void xkb_compose_table_unref(xkb_compose_table* table) {
  Release(composeTables, table);
}

extern "C" void xkb_compose_state_unref(xkb_compose_state* state) {
  Release(composeStates, state);
}
