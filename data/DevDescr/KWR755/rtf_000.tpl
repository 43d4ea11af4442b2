{\rtf1\ansi\ansicpg1252\deff0{\fonttbl{\f0\fmodern Courier;}}
\f0\fs20
\par {\b Parameter report}
\par Device type: $$Type
\par Software version: $$Version
\par Date: $$Date

\par {\b Controller mode}
\par   Controller mode: $${00}SZE

\par {\b Controller outputs}
\par   Output reset mask: $${00}OMR  mm
\par   Output pulse time: $${00}OMP  ms
\par   Slave addresses: $${00}OML
\par   Slave polling: $${00}OMS
\par   Slave time-out: $${00}OMV  ms

\par {\b Controller host}
\par   Host baud rate: $${00}HSB
\par   Host data format: $${00}HSD
\par   Host stop bits: $${00}HSS

\par {\b Controller identity}
\par   Device name: $${00}DIN

\par {\b Scanner 1 laser}
\par   Scan frequency: $${01}LKS  x 10
\par   Reading distance near: $${01}LKX  1/100mm
\par   Reading distance far: $${01}LKY  1/100mm
\par   Focus position: $${01}LKF  mm

\par {\b Scanner 1 triggers}
\par   Trigger outputs: $${01}TRO  mm
\par   Trigger input: $$IF({01}TRI,1)on$$ELSE off$$ENDIF

\par {\b Scanner 1 position}
\par   Offset across: $${01}OPX  mm
\par   Offset along: $${01}OPY  mm
\par   Orientation: $${01}OPW
\par   Tilt beta: $${01}OPD
\par   Tilt gamma: $${01}OPG
\par   Height: $${01}OPZ  mm
\par   Distance: $${01}OPV  mm
\par   Offset up: $${01}OPU  mm
\par   Offset turned: $${01}OPT  mm

\par {\b Scanner 2 laser}
\par   Scan frequency: $${02}LKS  x 10
\par   Reading distance near: $${02}LKX  1/100mm
\par   Reading distance far: $${02}LKY  1/100mm
\par   Focus position: $${02}LKF  mm

\par {\b Scanner 2 triggers}
\par   Trigger outputs: $${02}TRO  mm
\par   Trigger input: $$IF({02}TRI,1)on$$ELSE off$$ENDIF

\par {\b Scanner 2 position}
\par   Offset across: $${02}OPX  mm
\par   Offset along: $${02}OPY  mm
\par   Orientation: $${02}OPW
\par   Tilt beta: $${02}OPD
\par   Tilt gamma: $${02}OPG
\par   Height: $${02}OPZ  mm
\par   Distance: $${02}OPV  mm
\par   Offset up: $${02}OPU  mm
\par   Offset turned: $${02}OPT  mm

\par {\b Controller distance 1}
\par   Reading distance: $${00}A1M  mm
\par   Focus position: $${00}A1F  mm
\par   Scan speed variant: $${00}A1V
\par   Amplification: $${00}A1A
\par   Start of reading range: $${00}A1P
\par   End of reading range: $${00}A1Q

\par {\b Controller distance 2}
\par   Reading distance: $${00}A2M  mm
\par   Focus position: $${00}A2F  mm
\par   Scan speed variant: $${00}A2V
\par   Amplification: $${00}A2A
\par   Start of reading range: $${00}A2P
\par   End of reading range: $${00}A2Q

\par {\b Controller distance 3}
\par   Reading distance: $${00}A3M  mm
\par   Focus position: $${00}A3F  mm
\par   Scan speed variant: $${00}A3V
\par   Amplification: $${00}A3A
\par   Start of reading range: $${00}A3P
\par   End of reading range: $${00}A3Q

\par {\b Controller distance 4}
\par   Reading distance: $${00}A4M  mm
\par   Focus position: $${00}A4F  mm
\par   Scan speed variant: $${00}A4V
\par   Amplification: $${00}A4A
\par   Start of reading range: $${00}A4P
\par   End of reading range: $${00}A4Q

\par {\b Controller CAN}
\par   CAN baud rate: $${00}CNC
\par   Slave check at start-up: $$IF({00}CNF,1)on$$ELSE off$$ENDIF

\par {\b Controller gateway}
\par   Host interface: $${00}GWH
\par   Auxiliary interface: $${00}GWA

\par {\b Controller slave 1}
\par   Slave function: $${00}X1F
\par   Slave description: $${00}X1D

\par {\b Controller slave 2}
\par   Slave function: $${00}X2F
\par   Slave description: $${00}X2D

\par {\b Operating data}
\par   Identification \{00\}: $${00}IDv  $${00}IDt  $${00}IDn  $${00}IDf  $${00}IDd  $${00}IDq  $${00}IDa
\par   Identification \{01\}: $${01}IDv  $${01}IDt  $${01}IDn  $${01}IDf  $${01}IDd  $${01}IDq  $${01}IDa
\par   Identification \{02\}: $${02}IDv  $${02}IDt  $${02}IDn  $${02}IDf  $${02}IDd  $${02}IDq  $${02}IDa
\par   Notebook \{00\}: $${00}TXu
\par   Diagnostics \{00\}: $${00}DDt  $${00}DDc  $${00}DDo  $${00}DDa  $${00}DDi  $${00}DDg
\par   Counters \{00\}: $${00}CNh  $${00}CNs
\par   Code counters \{00\}: $${00}CCc  $${00}CCg  $${00}CCx  $${00}CCm  $${00}CCn  $${00}CCy

\par {\b Extra commands}
$$Extras
}
