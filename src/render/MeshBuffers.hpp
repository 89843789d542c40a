#pragma once
// The GPU side of the MeshLibrary: each mesh in its own static vertex and index
// buffer, uploaded once when it first appears, and one stream of instance
// records per frame that every batch reads its transforms and colours from.
// The stream rotates through a few buffers, so a frame never writes into the
// one the GPU may still be reading for the frame before (which makes a driver
// wait, or copy it aside).
// Needs the GL context that is current when it is made.
#include <cstddef>
#include <vector>

#include "render/MeshLibrary.hpp"
#include "render/SceneDrawList.hpp"

namespace quendrel::render {

class MeshBuffers {
public:
    MeshBuffers();
    ~MeshBuffers();
    MeshBuffers(const MeshBuffers&) = delete;
    MeshBuffers& operator=(const MeshBuffers&) = delete;

    // Uploads the meshes the library gained since the last call.
    void sync(const MeshLibrary& library);
    // Uploads the instance records of this frame.
    void setInstances(const std::vector<InstanceData>& instances);
    // Draws one batch of the instances last set.
    void draw(const DrawBatch& batch) const;

    std::size_t uploadedMeshes() const { return meshes_.size(); }
    // Bytes of mesh data sent to the GPU so far (it grows only with new meshes).
    std::size_t uploadedBytes() const { return uploadedBytes_; }

private:
    struct Gpu {
        unsigned vao = 0, vertices = 0, indices = 0;
        int indexCount = 0;
    };
    std::vector<Gpu> meshes_;
    static constexpr int kStreams = 3;
    unsigned instances_[kStreams] = {};
    std::size_t instanceCapacity_[kStreams] = {};  // bytes
    int current_ = 0;  // the stream of this frame
    std::size_t uploadedBytes_ = 0;
};

}  // namespace quendrel::render
