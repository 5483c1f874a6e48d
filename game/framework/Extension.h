#pragma once
// Quenfold::Kestrum::Extension: conversion of generic UI event data into pointer event data.
namespace easel {
class BaseEventData;
class PointerEventData;
}  // namespace easel

namespace Quenfold::Kestrum {

class Extension {
public:
    // Null for null, the same object when it is pointer event data; anything else throws std::bad_cast.
    static easel::PointerEventData* ToPointer(easel::BaseEventData* eventData);
};

}  // namespace Quenfold::Kestrum
