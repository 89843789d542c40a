/*
 * Holds the GPU side of the mesh library and the per-instance records, and draws batches that pair
 * the two. sync uploads meshes that have been added, setInstances fills the next of several
 * instance buffers, and draw aims a mesh's vertex array at its batch's part of that buffer. For a
 * frame, sync and setInstances therefore come before draw.
 */
#include "render/MeshBuffers.hpp"

#include <GLES3/gl3.h>

#include <cstdint>

namespace quendrel::render {
namespace {

// Attribute locations of the scene shader.
enum : GLuint {
    // These must equal the locations in the shader. Order matters as well: sync treats everything
    // from kRow0 on as per-instance, so a new per-vertex attribute has to go before it.
    kPosition = 0,
    kNormal,
    kColour,
    kTinted,
    kRow0,
    kRow1,
    kRow2,
    kNormal0,
    kNormal1,
    kNormal2,
    kInstanceColour,
    kEmission,
    kAttributeCount
};

// With a buffer bound, GL reads the pointer argument as a byte offset into that buffer.
const void* at(std::size_t offset) { return reinterpret_cast<const void*>(offset); }

// Points the instance attributes at the records from `first` on; GLES 3.0 has
// no base instance, so each batch moves the pointers instead.
void pointInstances(std::size_t first) {
    // Changes the bound vertex array and takes the buffer bound to GL_ARRAY_BUFFER, so the caller
    // binds both first.
    const auto stride = static_cast<GLsizei>(sizeof(InstanceData));
    const std::size_t base = first * sizeof(InstanceData);
    glVertexAttribPointer(kRow0, 4, GL_FLOAT, GL_FALSE, stride, at(base + offsetof(InstanceData, row0)));
    glVertexAttribPointer(kRow1, 4, GL_FLOAT, GL_FALSE, stride, at(base + offsetof(InstanceData, row1)));
    glVertexAttribPointer(kRow2, 4, GL_FLOAT, GL_FALSE, stride, at(base + offsetof(InstanceData, row2)));
    glVertexAttribPointer(kNormal0, 3, GL_FLOAT, GL_FALSE, stride, at(base + offsetof(InstanceData, normal0)));
    glVertexAttribPointer(kNormal1, 3, GL_FLOAT, GL_FALSE, stride, at(base + offsetof(InstanceData, normal1)));
    glVertexAttribPointer(kNormal2, 3, GL_FLOAT, GL_FALSE, stride, at(base + offsetof(InstanceData, normal2)));
    glVertexAttribPointer(kInstanceColour, 4, GL_FLOAT, GL_FALSE, stride, at(base + offsetof(InstanceData, colour)));
    glVertexAttribPointer(kEmission, 1, GL_FLOAT, GL_FALSE, stride, at(base + offsetof(InstanceData, emission)));
}

}  // namespace

MeshBuffers::MeshBuffers() { glGenBuffers(kStreams, instances_); }

MeshBuffers::~MeshBuffers() {
    for (const Gpu& m : meshes_) {
        const GLuint buffers[] = {m.vertices, m.indices};
        glDeleteBuffers(2, buffers);
        glDeleteVertexArrays(1, &m.vao);
    }
    glDeleteBuffers(kStreams, instances_);
}

void MeshBuffers::sync(const MeshLibrary& library) {
    // A mesh has the same index here as in the library, which lets draw look it up directly. Only
    // additions are noticed: a mesh whose data changes after its upload is not sent again.
    while (static_cast<int>(meshes_.size()) < library.count()) {
        const MeshData& mesh = library.at(static_cast<int>(meshes_.size()));
        Gpu gpu;
        gpu.indexCount = static_cast<int>(mesh.indices.size());
        glGenVertexArrays(1, &gpu.vao);
        glGenBuffers(1, &gpu.vertices);
        glGenBuffers(1, &gpu.indices);
        glBindVertexArray(gpu.vao);
        glBindBuffer(GL_ARRAY_BUFFER, gpu.vertices);
        const std::size_t vertexBytes = mesh.vertices.size() * sizeof(MeshVertex);
        const std::size_t indexBytes = mesh.indices.size() * sizeof(std::uint32_t);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertexBytes), mesh.vertices.data(), GL_STATIC_DRAW);
        // Recorded in the vertex array bound above, so draw gets the indices without binding them.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.indices);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indexBytes), mesh.indices.data(),
                     GL_STATIC_DRAW);
        uploadedBytes_ += vertexBytes + indexBytes;

        const auto stride = static_cast<GLsizei>(sizeof(MeshVertex));
        glVertexAttribPointer(kPosition, 3, GL_FLOAT, GL_FALSE, stride, at(offsetof(MeshVertex, position)));
        glVertexAttribPointer(kNormal, 3, GL_FLOAT, GL_FALSE, stride, at(offsetof(MeshVertex, normal)));
        glVertexAttribPointer(kColour, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(MeshVertex, colour)));
        glVertexAttribPointer(kTinted, 1, GL_FLOAT, GL_FALSE, stride, at(offsetof(MeshVertex, tinted)));
        // The vertex pointers keep the mesh's own buffer, since each pointer remembers the buffer
        // bound when it was set. Only the instance pointers set next use this one.
        glBindBuffer(GL_ARRAY_BUFFER, instances_[current_]);
        pointInstances(0);
        for (GLuint a = 0; a < kAttributeCount; ++a) {
            glEnableVertexAttribArray(a);
            glVertexAttribDivisor(a, a >= kRow0 ? 1 : 0);
        }
        glBindVertexArray(0);
        meshes_.push_back(gpu);
    }
}

void MeshBuffers::setInstances(const std::vector<InstanceData>& instances) {
    const std::size_t bytes = instances.size() * sizeof(InstanceData);
    // Moving on with each call avoids writing into the buffer the latest draws may still be
    // reading, which could stall. With three streams, say, the order is 0, 1, 2, 0.
    current_ = (current_ + 1) % kStreams;
    glBindBuffer(GL_ARRAY_BUFFER, instances_[current_]);
    std::size_t& capacity = instanceCapacity_[current_];
    if (bytes > capacity) {
        // Room to grow, so a scene that gains a few visuals keeps its buffer.
        capacity = bytes * 2;
        // Replaces the storage and drops its old content, which is fine because the full list is
        // written next. If 6000 bytes are needed, 12000 are reserved, and a later list of 10000
        // fits without a new allocation. Each stream grows separately.
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity), nullptr, GL_STREAM_DRAW);
    }
    if (bytes > 0) glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), instances.data());
}

void MeshBuffers::draw(const DrawBatch& batch) const {
    // A mesh that sync has not uploaded yet is skipped here instead of indexing past the end.
    if (batch.mesh < 0 || batch.mesh >= static_cast<int>(meshes_.size()) || batch.instanceCount == 0) return;
    const Gpu& gpu = meshes_[static_cast<std::size_t>(batch.mesh)];
    glBindVertexArray(gpu.vao);
    glBindBuffer(GL_ARRAY_BUFFER, instances_[current_]);
    // firstInstance counts records in the list last given to setInstances, so a batch built for
    // another list would draw the wrong ones.
    pointInstances(batch.firstInstance);
    // The index type has to match the 32-bit indices sync uploads. The vertex array stays bound
    // afterwards, so an element buffer bound next would be recorded in this mesh.
    glDrawElementsInstanced(GL_TRIANGLES, gpu.indexCount, GL_UNSIGNED_INT, nullptr,
                            static_cast<GLsizei>(batch.instanceCount));
}

}  // namespace quendrel::render
