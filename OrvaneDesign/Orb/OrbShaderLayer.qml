pragma ComponentBehavior: Bound

import QtQuick
import OrvaneDesign

// The orb's glass shader, fed with the driver's blob and frame blocks. A shader that cannot be made
// tells OrbShaderSupport, and every orb falls back to the drawn canvas.
ShaderEffect {
    id: layer

    required property OrbDriver driver

    property size canvasSize: Qt.size(driver.canvas, driver.canvas)
    property vector4d blob0: driver.blob0
    property vector4d blob1: driver.blob1
    property vector4d blob2: driver.blob2
    property vector4d blob3: driver.blob3
    property vector4d blob4: driver.blob4
    property vector4d place0: driver.place0
    property vector4d place1: driver.place1
    property vector4d place2: driver.place2
    property vector4d place3: driver.place3
    property vector4d place4: driver.place4
    property vector4d baseHalo0: driver.baseHalo0
    property vector4d baseHalo1: driver.baseHalo1
    property vector4d frame0: driver.frame0
    property vector4d frame1: driver.frame1
    property vector4d frame2: driver.frame2
    property vector4d frame3: driver.frame3

    blending: true
    fragmentShader: OrbShaderSupport.glass
    onStatusChanged: {
        if (status === ShaderEffect.Error)
            OrbShaderSupport.markFailed()
    }
}
