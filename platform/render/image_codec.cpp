/*
 * Turns picture files and bytes into RGBA images and writes images as PNG, with SDL_image doing
 * the coding. Both ways in end in fromSurface, which converts the decoded surface and copies its
 * pixels; bytes in memory must first pass checks of format, header and size. Saving an Image wraps
 * its pixels in a surface and hands it to the other overload, which writes the file.
 */
#include "platform/render/image_codec.h"

#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <system_error>

#include <SDL.h>
#include <SDL_image.h>

#include "platform/render/picture_header.h"

namespace platform::render {
namespace {

struct SurfaceDeleter {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

// Takes ownership of `decoded`. Null means that the decoder failed, and becomes an ImageError with
// SDL_image's message.
Image fromSurface(SDL_Surface* decoded, const std::string& what) {
    if (!decoded) throw ImageError("cannot decode " + what + ": " + IMG_GetError());
    // Owned before the conversion, so that it is freed even if the conversion fails and throws.
    SurfacePtr owned(decoded);
    SurfacePtr rgba(SDL_ConvertSurfaceFormat(decoded, SDL_PIXELFORMAT_RGBA32, 0));
    if (!rgba) throw ImageError("cannot convert " + what + ": " + SDL_GetError());
    Image image;
    image.resize(rgba->w, rgba->h);
    const std::size_t row = static_cast<std::size_t>(rgba->w) * 4;
    if (SDL_MUSTLOCK(rgba.get())) SDL_LockSurface(rgba.get());
    // A surface's pitch may exceed width * 4, while the rows of an Image lie back to back, so one
    // copy of the whole block would not do.
    for (int y = 0; y < rgba->h; ++y)
        std::memcpy(image.rgba.data() + row * static_cast<std::size_t>(y),
                    static_cast<const std::uint8_t*>(rgba->pixels) +
                        static_cast<std::size_t>(rgba->pitch) * static_cast<std::size_t>(y),
                    row);
    if (SDL_MUSTLOCK(rgba.get())) SDL_UnlockSurface(rgba.get());
    return image;
}

}  // namespace

Image decodeImage(std::span<const std::uint8_t> bytes) {
    if (bytes.empty()) throw ImageError("cannot decode an empty image");
    // SDL takes the length as an int, so a larger size would not survive the cast below.
    if (bytes.size() > static_cast<std::size_t>(INT32_MAX)) throw ImageError("image too large");
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (!rw) throw ImageError(std::string("cannot read image bytes: ") + SDL_GetError());
    // Bytes from the network reach only the two decoders pictures come in; SDL_image would
    // otherwise take them to every format it knows (SVG, XCF, PCX, ...). Their headers are
    // checked first: the decoders take a declared size and a chunk length as they are.
    const bool png = IMG_isPNG(rw) != 0;
    // Both probes put the stream back where it was, so the decoder still starts at the first byte.
    const bool jpeg = !png && IMG_isJPG(rw) != 0;
    const std::optional<PictureSize> size = png    ? pngSize(bytes)
                                            : jpeg ? jpegSize(bytes)
                                                   : std::nullopt;
    // The reason is collected first, so that the stream is closed in one place before the throw.
    // Both limits count: 8192 x 2048 is just allowed, while 8192 x 8192 has permitted sides but
    // too many pixels.
    std::string refused;
    if (!png && !jpeg)
        refused = "neither PNG nor JPEG";
    else if (!size)
        refused = png ? "a PNG cut short or with a chunk past its end" : "a JPEG with no frame";
    else if (size->width == 0 || size->height == 0 || size->width > kMaxImageSide ||
             size->height > kMaxImageSide ||
             std::uint64_t{size->width} * size->height > kMaxImagePixels)
        refused = "too large a picture: " + std::to_string(size->width) + " x " +
                  std::to_string(size->height);
    if (!refused.empty()) {
        SDL_RWclose(rw);
        throw ImageError("cannot decode image data: " + refused);
    }
    SDL_Surface* decoded = png ? IMG_LoadPNG_RW(rw) : IMG_LoadJPG_RW(rw);
    SDL_RWclose(rw);
    return fromSurface(decoded, "image data");
}

Image loadImage(const std::filesystem::path& path) {
    return fromSurface(IMG_Load(path.string().c_str()), path.string());
}

void savePng(const Image& image, const std::filesystem::path& path) {
    if (image.empty()) throw ImageError("cannot save an empty image as " + path.string());
    const std::size_t bytes =
        static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 4;
    // The fields are public, so the size may claim more than there is: 4 x 4 needs 64 bytes, and
    // with fewer SDL would read past the vector.
    if (image.rgba.size() < bytes)
        throw ImageError("image pixels do not match its size for " + path.string());
    // The surface borrows the image's pixels and does not free them; the cast is needed only
    // because SDL takes a non-const pointer.
    SurfacePtr surface(SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<std::uint8_t*>(image.rgba.data()), image.width, image.height, 32,
        image.width * 4, SDL_PIXELFORMAT_RGBA32));
    if (!surface) throw ImageError(std::string("cannot wrap image: ") + SDL_GetError());
    savePng(surface.get(), path);
}

void savePng(SDL_Surface* surface, const std::filesystem::path& path) {
    // "a.png" is written as "a.png.part" in the same directory, so the rename does not have to
    // move data between file systems.
    std::filesystem::path temp = path;
    temp += ".part";
    if (IMG_SavePNG(surface, temp.string().c_str()) != 0) {
        std::error_code ignored;
        // The overload with an error code does not throw on a failed removal, so the caller still
        // gets the ImageError below.
        std::filesystem::remove(temp, ignored);
        throw ImageError("cannot write " + path.string() + ": " + IMG_GetError());
    }
    std::error_code ec;
    std::filesystem::rename(temp, path, ec);
    if (ec) {
        std::error_code ignored;
        std::filesystem::remove(temp, ignored);
        throw ImageError("cannot write " + path.string() + ": " + ec.message());
    }
}

}  // namespace platform::render
