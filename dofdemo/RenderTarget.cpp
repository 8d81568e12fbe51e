/*
 * Builds framebuffers in a fixed order: generate and bind the frame, define and attach its images,
 * then check the result while it is still bound. The new names are stored in the caller's
 * variables even when the check fails, so the caller has to delete them in either case. Create()
 * leaves its frame bound, while CreateTextureFrame() goes back to framebuffer 0.
 */
#include "RenderTarget.h"

#include <iostream>

namespace {

void attachColourTexture(GLuint texture, GLenum attachment, int width, int height)
{
    RenderTarget::DefineColourTexture(texture, width, height);
    // Attaches mipmap level 0, the one level that DefineColourTexture() defines.
    glFramebufferTexture2DEXT(GL_FRAMEBUFFER_EXT, attachment, GL_TEXTURE_2D, texture, 0);
}

}  // namespace

bool RenderTarget::Create(FBO* target, int width, int height)
{
    glGenFramebuffersEXT(1, &target->frame);
    glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, target->frame);
    glGenRenderbuffersEXT(1, &target->depth);
    glBindRenderbufferEXT(GL_RENDERBUFFER_EXT, target->depth);
    glRenderbufferStorageEXT(GL_RENDERBUFFER_EXT, GL_DEPTH_COMPONENT24, width, height);
    glGenTextures(2, target->texids);
    attachColourTexture(target->texids[0], GL_COLOR_ATTACHMENT0_EXT, width, height);
    attachColourTexture(target->texids[1], GL_COLOR_ATTACHMENT1_EXT, width, height);
    glFramebufferRenderbufferEXT(GL_FRAMEBUFFER_EXT, GL_DEPTH_ATTACHMENT_EXT, GL_RENDERBUFFER_EXT, target->depth);
    return IsComplete();
}

bool RenderTarget::CreateTextureFrame(GLuint* frame, GLuint* textures, int count, int width, int height)
{
    glGenFramebuffersEXT(1, frame);
    glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, *frame);
    glGenTextures(count, textures);
    // The colour attachment constants are consecutive, so adding i selects attachment i.
    for (int i = 0; i < count; ++i)
        attachColourTexture(textures[i], GLenum(GL_COLOR_ATTACHMENT0_EXT + i), width, height);
    // Has to come before the unbinding, since IsComplete() judges whichever framebuffer is bound.
    const bool complete = IsComplete();
    glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, 0);
    return complete;
}

void RenderTarget::Delete(FBO* target)
{
    glDeleteTextures(2, target->texids);
    glDeleteRenderbuffersEXT(1, &target->depth);
    glDeleteFramebuffersEXT(1, &target->frame);
}

void RenderTarget::DefineColourTexture(GLuint texture, int width, int height)
{
    glBindTexture(GL_TEXTURE_2D, texture);
    // The null pointer reserves storage without filling it. GL_RGB describes the absent source
    // data only; the texture itself has an alpha channel, which the passes use for the circle of
    // confusion.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGB, GL_UNSIGNED_BYTE, nullptr);
    // Keeps reads past an edge from wrapping round to the opposite side of the image.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // The default minifying filter expects mipmaps, and without them the texture would count as
    // incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
}

bool RenderTarget::IsComplete()
{
    const GLenum status = glCheckFramebufferStatusEXT(GL_FRAMEBUFFER_EXT);
    if (status == GL_FRAMEBUFFER_COMPLETE_EXT)
        return true;
    std::cerr << "FramebufferStatus: " << unsigned(status) << std::endl;
    return false;
}
