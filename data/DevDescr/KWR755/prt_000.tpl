Parameter report
Device type: $$Type
Software version: $$Version
Date: $$Date

Controller mode
  Controller mode: $${00}SZE

Controller outputs
  Output reset mask: $${00}OMR  mm
  Output pulse time: $${00}OMP  ms
  Slave addresses: $${00}OML
  Slave polling: $${00}OMS
  Slave time-out: $${00}OMV  ms

Controller host
  Host baud rate: $${00}HSB
  Host data format: $${00}HSD
  Host stop bits: $${00}HSS

Controller identity
  Device name: $${00}DIN

Scanner 1 laser
  Scan frequency: $${01}LKS  x 10
  Reading distance near: $${01}LKX  1/100mm
  Reading distance far: $${01}LKY  1/100mm
  Focus position: $${01}LKF  mm

Scanner 1 triggers
  Trigger outputs: $${01}TRO  mm
  Trigger input: $$IF({01}TRI,1)on$$ELSE off$$ENDIF

Scanner 1 position
  Offset across: $${01}OPX  mm
  Offset along: $${01}OPY  mm
  Orientation: $${01}OPW
  Tilt beta: $${01}OPD
  Tilt gamma: $${01}OPG
  Height: $${01}OPZ  mm
  Distance: $${01}OPV  mm
  Offset up: $${01}OPU  mm
  Offset turned: $${01}OPT  mm

Scanner 2 laser
  Scan frequency: $${02}LKS  x 10
  Reading distance near: $${02}LKX  1/100mm
  Reading distance far: $${02}LKY  1/100mm
  Focus position: $${02}LKF  mm

Scanner 2 triggers
  Trigger outputs: $${02}TRO  mm
  Trigger input: $$IF({02}TRI,1)on$$ELSE off$$ENDIF

Scanner 2 position
  Offset across: $${02}OPX  mm
  Offset along: $${02}OPY  mm
  Orientation: $${02}OPW
  Tilt beta: $${02}OPD
  Tilt gamma: $${02}OPG
  Height: $${02}OPZ  mm
  Distance: $${02}OPV  mm
  Offset up: $${02}OPU  mm
  Offset turned: $${02}OPT  mm

Controller distance 1
  Reading distance: $${00}A1M  mm
  Focus position: $${00}A1F  mm
  Scan speed variant: $${00}A1V
  Amplification: $${00}A1A
  Start of reading range: $${00}A1P
  End of reading range: $${00}A1Q

Controller distance 2
  Reading distance: $${00}A2M  mm
  Focus position: $${00}A2F  mm
  Scan speed variant: $${00}A2V
  Amplification: $${00}A2A
  Start of reading range: $${00}A2P
  End of reading range: $${00}A2Q

Controller distance 3
  Reading distance: $${00}A3M  mm
  Focus position: $${00}A3F  mm
  Scan speed variant: $${00}A3V
  Amplification: $${00}A3A
  Start of reading range: $${00}A3P
  End of reading range: $${00}A3Q

Controller distance 4
  Reading distance: $${00}A4M  mm
  Focus position: $${00}A4F  mm
  Scan speed variant: $${00}A4V
  Amplification: $${00}A4A
  Start of reading range: $${00}A4P
  End of reading range: $${00}A4Q

Controller CAN
  CAN baud rate: $${00}CNC
  Slave check at start-up: $$IF({00}CNF,1)on$$ELSE off$$ENDIF

Controller gateway
  Host interface: $${00}GWH
  Auxiliary interface: $${00}GWA

Controller slave 1
  Slave function: $${00}X1F
  Slave description: $${00}X1D

Controller slave 2
  Slave function: $${00}X2F
  Slave description: $${00}X2D

Operating data
  Identification {00}: $${00}IDv  $${00}IDt  $${00}IDn  $${00}IDf  $${00}IDd  $${00}IDq  $${00}IDa
  Identification {01}: $${01}IDv  $${01}IDt  $${01}IDn  $${01}IDf  $${01}IDd  $${01}IDq  $${01}IDa
  Identification {02}: $${02}IDv  $${02}IDt  $${02}IDn  $${02}IDf  $${02}IDd  $${02}IDq  $${02}IDa
  Notebook {00}: $${00}TXu
  Diagnostics {00}: $${00}DDt  $${00}DDc  $${00}DDo  $${00}DDa  $${00}DDi  $${00}DDg
  Counters {00}: $${00}CNh  $${00}CNs
  Code counters {00}: $${00}CCc  $${00}CCg  $${00}CCx  $${00}CCm  $${00}CCn  $${00}CCy

Extra commands
$$Extras
