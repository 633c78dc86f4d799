#pragma once

#include "pageobjects/Resource.h"
#include "platform/com/Color.h"
#include "renderer/Geometry.h"
#include "renderer/Overlay.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

enum class EVarnColorMode
{
    kFullColor,
    kBlackAndWhite,
    kGrayScale,
    kClearScale,
};

/// A copy of all that a scene holds, for hosts that list it and for tests. Lists are in the order of arrival.
struct EVarnSceneContents
{
    /// Bytes that the scene was handed.
    struct Data
    {
        std::u16string href;
        std::uint64_t size = 0;
        std::uint32_t crc32 = 0;
    };
    struct Font : Data
    {
        std::u16string canonicalName;
        std::u16string logfontName;
        std::uint32_t request = 0;
        std::uint8_t privilege = 0;
        std::uint8_t characterCode = 0;
    };
    /// A K2D stream, a fixed page or an image.
    struct Graphic : Data
    {
        std::uint32_t number = 0;
        bool visible = true;
        ZrTransformMode transformMode = ZrTransformMode::kNone;
        std::uint64_t passedOver = 0;        ///< bytes that could not be followed
        std::vector<std::u16string> related; ///< the hrefs of a fixed page's related resources
    };
    struct Layer
    {
        std::u16string name;
        bool visible = true;
    };
    struct View
    {
        std::u16string name;
        EVarnBox paper;
    };
    struct Link
    {
        std::u16string address;
        bool shown = true;
    };
    struct Node
    {
        std::uint32_t number = 0;
        std::int32_t id = 0;
        EVarnBox k2d;
        bool highlighted = false;
        bool flag = false;
        std::uint32_t markStatus = 0; ///< 0 while no status mark is shown
        std::uint32_t markType = 0;
        bool preparedForColorSwap = false;
        bool preparedForGreyScale = false;
    };

    std::vector<Font> fonts;
    std::vector<Graphic> streams;
    std::vector<Graphic> images;
    std::vector<Layer> layers;
    std::vector<View> views;
    std::vector<Link> links;
    std::vector<Node> nodes;

    View currentView;
    bool pageEnded = false;

    EVarnColorMode colorMode = EVarnColorMode::kFullColor;
    std::vector<EVarnColorSwap> colorSwaps;
    std::array<COLORREF, 3> displayColors{}; ///< colour 1 first
    COLORREF paperColor = 0;
    bool paperVisible = true;
};
