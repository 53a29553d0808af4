#pragma once
// Templates of Tos::unassign; included by i_base_os.h.
#include <type_traits>

// What unassign is freeing: the class name, then a string list's text or a component's name.
std::string unassignDescription(const TObject& ob);

template <class T>
bool Tos::unassign(T*& ob) {
    static_assert(std::is_base_of_v<TObject, T>, "unassign frees the program's objects");
    if (!ob) return true;
    unassignError = unassignDescription(*ob);
    unassignBug = true;
    T* doomed = ob;
    ob = nullptr;
    delete doomed;
    unassignBug = false;
    return true;
}

template <class T>
void Tos::unassign(T*& ob, int delay) {
    static_assert(std::is_base_of_v<TObject, T>, "unassign frees the program's objects");
    T* doomed = ob;
    ob = nullptr;
    if (doomed) freeLater(doomed, delay);
}
